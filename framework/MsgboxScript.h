#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Runtime;
class TextWidget;
}  // namespace engine

namespace Velmora {

// The framework's modal message box: a message, an OK and a Cancel button with their captions.
// Its owner creates it from a template under "Canvas" (Create), fills it with one of the three
// set-ups, adds its own release handlers to the buttons and removes it when done: the box handles
// no input of its own and never closes itself. Its full-screen background takes the pointer, so a
// tap on the box never reaches the race or the widgets beneath it.
//
// Template fields: "ImgBtnOk", "ImgBtnCancel" (the button objects, each with a ButtonWidget),
// "TxtMsg", "TxtBtnOk", "TxtBtnCancel" (objects with a TextWidget).
class MsgboxScript : public engine::Behaviour {
public:
    static constexpr const char* CANVAS_NAME = "Canvas";

    void ReadFields(engine::FieldReader& fields) override;

    // Message and both captions; both buttons stay as the template has them.
    void Init(const std::string& msg, const std::string& ok, const std::string& cancel);
    // Message only: both buttons hidden, so only the owner can close the box.
    void MsgOnlyInit(const std::string& msg);
    // Message and a single OK button moved to the horizontal centre at its template height.
    void MsgOkInit(const std::string& msg, const std::string& ok);

    // Adds a release handler to a button's pointer-event trigger; false (with an error line) when
    // the template has no such button.
    bool AddOkHandler(std::function<void()> handler);
    bool AddCancelHandler(std::function<void()> handler);

    // Makes a box from the template at `templatePath` under the scene object "Canvas", keeping the
    // template's own layout. Null, with an error line and nothing left behind, when the scene has
    // no "Canvas" or the template is missing or carries no MsgboxScript.
    static MsgboxScript* Create(engine::Runtime& world, const std::string& templatePath);

    // What the box shows now; for the owners' and the tests' checks.
    std::string Message() const;
    std::string OkCaption() const;
    std::string CancelCaption() const;

    engine::ObjectRef ImgBtnOk;
    engine::ObjectRef ImgBtnCancel;

private:
    static engine::TextWidget* Label(const engine::ObjectRef& ref);
    static void SetLabel(const engine::ObjectRef& ref, const std::string& text, const char* field);
    static bool AddHandler(const engine::ObjectRef& button, const char* field, std::function<void()> handler);

    engine::ObjectRef TxtMsg;
    engine::ObjectRef TxtBtnOk;
    engine::ObjectRef TxtBtnCancel;
};

}  // namespace Velmora
