// The HTTP transport on the desktop: libcurl's multi interface, driven from Poll so it never
// waits on the network.

#include <curl/curl.h>

#include "EventUploader.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"

namespace services {

namespace {

constexpr long kConnectTimeoutSeconds = 5;
// Covers the whole transfer, connecting included, so the connect limit is a part of it and not
// added to it.
constexpr long kTimeoutSeconds = 15;

// Claims the whole answer as handled, because libcurl aborts a transfer when fewer bytes are
// returned. Without a callback it would write the answer to standard output.
size_t DiscardAnswer(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Handles one request at a time: Start queues it, each Poll moves it along, and its result is
// returned once, after which Poll answers Idle. The multi handle stays for the transport's whole
// life, which lets libcurl reuse connections.
class CurlTransport : public UploadTransport {
public:
    explicit CurlTransport(std::string url) : url_(std::move(url)) {
        // A function-local static, so libcurl's global setup runs once however many transports are
        // made.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)initialised;
        multi_ = curl_multi_init();
        headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
    }
    ~CurlTransport() override {
        // The request goes first, as it still uses the header list and is attached to the multi
        // handle.
        EndRequest();
        curl_slist_free_all(headers_);
        if (multi_)
            curl_multi_cleanup(multi_);
    }

    bool Start(const std::string& body) override {
        // A request still in flight is abandoned without a result, and must end before body_
        // changes under it.
        EndRequest();
        body_ = body;
        easy_ = curl_easy_init();
        if (!multi_ || !easy_) {
            error_ = "libcurl could not start a request";
            return false;
        }
        const std::string agent = std::string(engine::build::kApplicationId) + " event upload";
        curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        // Only the web's own protocols, whatever the address says; no redirects.
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes, so body_ must stay untouched until
        // EndRequest. The user agent string is copied, so a local is enough there.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, agent.c_str());
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT, kTimeoutSeconds);
        // Keeps libcurl from using signals for timeouts, which matters in a program with several
        // threads.
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, DiscardAnswer);
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            error_ = "libcurl could not queue the request";
            EndRequest();
            return false;
        }
        return true;
    }

    Result Poll() override {
        if (!easy_)
            return Result::Idle;
        int running = 0;
        // Does only the work that is ready now and returns without waiting.
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE || message->easy_handle != easy_)
                continue;
            const CURLcode code = message->data.result;
            long status = 0;
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
            // The result code and status are read before this, since both the message and the
            // handle are gone afterwards.
            EndRequest();
            if (code != CURLE_OK) {
                error_ = curl_easy_strerror(code);
                return Result::Failed;
            }
            // A 204 is accepted; a 302 counts as a failure because redirects are not followed.
            if (status < 200 || status > 299) {
                error_ = "HTTP " + std::to_string(status);
                return Result::Failed;
            }
            return Result::Accepted;
        }
        return Result::Pending;
    }

    std::string LastError() const override { return error_; }

private:
    void EndRequest() {
        if (!easy_)
            return;
        // Detached before it is freed, as libcurl requires. The null handle then marks the
        // transport as idle.
        curl_multi_remove_handle(multi_, easy_);
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }

    std::string url_;
    std::string body_;
    std::string error_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
};

}  // namespace

std::unique_ptr<UploadTransport> MakeHttpTransport(const std::string& url) {
    if (!IsCollectorAddress(url)) {
        engine::Log::Error("The event collector address " + url +
                           " is not an http:// or https:// address; events are kept but not sent");
        return nullptr;
    }
    return std::make_unique<CurlTransport>(url);
}

}  // namespace services
