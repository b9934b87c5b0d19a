/*
 * Fills, wires and creates the message box, working through object references read from its
 * template. Create puts the box under the canvas and hands back its script; the owner then calls
 * one set-up and adds its handlers. Each set-up changes only what it needs and never shows a
 * hidden button again, so a box reduced by MsgOnlyInit or MsgOkInit does not regain its buttons
 * through a later Init. Missing labels are logged and skipped, so the remaining parts are still
 * filled.
 */
#include "MsgboxScript.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiRect.h"

namespace Velmora {

void MsgboxScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgBtnOk", ImgBtnOk);
    fields.Read("ImgBtnCancel", ImgBtnCancel);
    fields.Read("TxtMsg", TxtMsg);
    fields.Read("TxtBtnOk", TxtBtnOk);
    fields.Read("TxtBtnCancel", TxtBtnCancel);
}

// Null covers both an unset reference and an object without a text widget, so callers need one
// check only.
engine::TextWidget* MsgboxScript::Label(const engine::ObjectRef& ref) {
    return ref ? ref->Get<engine::TextWidget>() : nullptr;
}

void MsgboxScript::SetLabel(const engine::ObjectRef& ref, const std::string& text, const char* field) {
    if (engine::TextWidget* label = Label(ref)) {
        label->SetText(text);
        return;
    }
    engine::Log::Error(std::string("MsgboxScript: ") + field + " names no text label; \"" + text +
                       "\" is not shown");
}

void MsgboxScript::Init(const std::string& msg, const std::string& ok, const std::string& cancel) {
    SetLabel(TxtMsg, msg, "TxtMsg");
    SetLabel(TxtBtnOk, ok, "TxtBtnOk");
    SetLabel(TxtBtnCancel, cancel, "TxtBtnCancel");
}

void MsgboxScript::MsgOnlyInit(const std::string& msg) {
    SetLabel(TxtMsg, msg, "TxtMsg");
    SetShown(ImgBtnOk, false);
    SetShown(ImgBtnCancel, false);
}

void MsgboxScript::MsgOkInit(const std::string& msg, const std::string& ok) {
    SetShown(ImgBtnCancel, false);
    if (ImgBtnOk) {
        // Only x changes: a template position of (-150, -80) becomes (0, -80). This needs a
        // template whose x of 0 is the middle.
        if (auto* rect = ImgBtnOk->Get<engine::UiRect>())
            rect->SetPosition(engine::Vec2(0.0f, rect->Position().y));
    }
    SetLabel(TxtMsg, msg, "TxtMsg");
    SetLabel(TxtBtnOk, ok, "TxtBtnOk");
}

// Shared by both buttons; the field name serves only the error line. On false the handler is
// discarded, since it was passed by value.
bool MsgboxScript::AddHandler(const engine::ObjectRef& button, const char* field,
                              std::function<void()> handler) {
    engine::ButtonWidget* widget = button ? button->Get<engine::ButtonWidget>() : nullptr;
    if (!widget) {
        engine::Log::Error(std::string("MsgboxScript: ") + field + " names no button");
        return false;
    }
    widget->AddPointerUpHandler(std::move(handler));
    return true;
}

bool MsgboxScript::AddOkHandler(std::function<void()> handler) {
    return AddHandler(ImgBtnOk, "ImgBtnOk", std::move(handler));
}

bool MsgboxScript::AddCancelHandler(std::function<void()> handler) {
    return AddHandler(ImgBtnCancel, "ImgBtnCancel", std::move(handler));
}

MsgboxScript* MsgboxScript::Create(engine::Runtime& world, const std::string& templatePath) {
    engine::SceneObject* canvas = world.FindByName(CANVAS_NAME);
    // Checked before instantiating, so a scene without a canvas never gets a box that would have
    // to be removed again.
    if (!canvas) {
        engine::Log::Error("MsgboxScript: this scene has no " + std::string(CANVAS_NAME) +
                           "; the message box " + templatePath + " is not shown");
        return nullptr;
    }
    engine::SceneObject* box = world.Instantiate(templatePath, canvas);
    if (!box)
        return nullptr;  // the runtime has logged the missing template
    auto* script = box->Get<MsgboxScript>();
    // The box already exists in the scene at this point, so it is removed before the null return;
    // the caller would have no pointer to remove it with.
    if (!script) {
        engine::Log::Error("MsgboxScript: the template " + templatePath + " carries no MsgboxScript");
        world.Remove(box);
        return nullptr;
    }
    return script;
}

// An empty result means either an empty text or a missing label; the two cannot be told apart
// here.
std::string MsgboxScript::Message() const {
    engine::TextWidget* label = Label(TxtMsg);
    return label ? label->Text() : "";
}

std::string MsgboxScript::OkCaption() const {
    engine::TextWidget* label = Label(TxtBtnOk);
    return label ? label->Text() : "";
}

std::string MsgboxScript::CancelCaption() const {
    engine::TextWidget* label = Label(TxtBtnCancel);
    return label ? label->Text() : "";
}

}  // namespace Velmora
