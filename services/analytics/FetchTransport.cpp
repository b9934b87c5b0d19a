// The HTTP transport in the browser: fetch with keepalive, so a batch sent as the page goes away
// still arrives. The body goes as text/plain, which needs no preflight; the collector answers
// with Access-Control-Allow-Origin for the game's page so that its answer can be read.

#include <emscripten/emscripten.h>

#include "EventUploader.h"
#include "engine/core/Log.h"

namespace {

// clang-format off
// Starts one POST; its outcome lands in Module.paragliderUpload: 1 pending, 2 accepted, 3 failed.
EM_JS(int, paraglider_upload_start, (const char* url, const char* body), {
    var state = { result: 1, error: "" };
    Module.paragliderUpload = state;
    try {
        fetch(UTF8ToString(url), {
            method: 'POST',
            body: UTF8ToString(body),
            headers: { 'Content-Type': 'text/plain;charset=UTF-8' },
            keepalive: true,
            credentials: 'omit',
            redirect: 'error',
        }).then(function(response) {
            state.result = response.ok ? 2 : 3;
            state.error = 'HTTP ' + response.status;
        }, function(error) {
            state.result = 3;
            state.error = String(error);
        });
        return 1;
    } catch (e) {
        state.result = 3;
        state.error = String(e);
        return 0;
    }
});

EM_JS(int, paraglider_upload_result, (), {
    var state = Module.paragliderUpload;
    return state ? state.result : 0;
});

EM_JS(char*, paraglider_upload_error, (), {
    var state = Module.paragliderUpload;
    var text = state ? state.error : "";
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

EM_JS(void, paraglider_upload_forget, (), {
    Module.paragliderUpload = null;
});
// clang-format on

class FetchTransport : public services::UploadTransport {
public:
    explicit FetchTransport(std::string url) : url_(std::move(url)) {}

    bool Start(const std::string& body) override {
        if (!paraglider_upload_start(url_.c_str(), body.c_str())) {
            ReadError();
            return false;
        }
        return true;
    }

    Result Poll() override {
        switch (paraglider_upload_result()) {
            case 1:
                return Result::Pending;
            case 2:
                paraglider_upload_forget();
                return Result::Accepted;
            case 3:
                ReadError();
                paraglider_upload_forget();
                return Result::Failed;
            default:
                return Result::Idle;
        }
    }

    std::string LastError() const override { return error_; }

private:
    void ReadError() {
        char* text = paraglider_upload_error();
        error_ = text ? text : "";
        free(text);
    }

    std::string url_;
    std::string error_;
};

}  // namespace

namespace services {

std::unique_ptr<UploadTransport> MakeHttpTransport(const std::string& url) {
    if (!IsCollectorAddress(url)) {
        engine::Log::Error("The event collector address " + url +
                           " is not an http:// or https:// address; events are kept but not sent");
        return nullptr;
    }
    return std::make_unique<FetchTransport>(url);
}

}  // namespace services
