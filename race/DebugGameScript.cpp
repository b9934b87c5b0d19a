/*
 * Drives the debug panel that tunes the race and keeps the values in the preference store. A tap
 * on the panel's host object opens it, filled from the store and with time stopped, or closes it
 * and lets time run. OK checks the typed fields, passes them to the live player, camera and stage,
 * and then stores them. The getters read the store again on each call and replace damaged values,
 * so panel and game code see the same checked numbers.
 */
#include "DebugGameScript.h"

#include "PlayerCameraScript.h"
#include "PlayerScript.h"
#include "StageControllerScript.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/PreferenceStore.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/InputFieldWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ToggleWidget.h"
#include "services/ads/AdMobControllerScript.h"
#include "services/ads/AdSettings.h"

#include <string>
#include <variant>

namespace {

// The panel shows and takes back rounded numbers: a stored 1.234 appears as 1.23, and pressing OK
// stores 1.23.
constexpr int FIELD_DECIMALS = 2;
const engine::Color BUTTON_WHITE{1, 1, 1, 1};
const engine::Color BUTTON_GREEN{0, 1, 0, 1};

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Current();
}

// Answers null for an unset reference as well as for a missing component, so a template without
// some control just loses that control.
template <class T>
T* On(const engine::ObjectRef& object) {
    return object ? object->Get<T>() : nullptr;
}

// A stored tuning value. Absent, it answers 0 like the store; present but of another kind or
// outside its valid range (a damaged or edited save), it answers the default with a log line.
float ReadTuning(const char* key, float minimum, float maximum, float fallback) {
    // The raw map is searched instead of a typed getter, because only the variant tells an absent
    // key from one of the wrong kind.
    const auto& values = Store().Values();
    auto it = values.find(key);
    if (it == values.end())
        return 0.0f;
    // No conversion takes place: a whole number stored as an int counts as the wrong kind here.
    const float* value = std::get_if<float>(&it->second);
    if (!value) {
        engine::Log::Error(Store().Describe() + ": " + key + " should be a number; using " +
                           std::to_string(fallback));
        return fallback;
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(*value >= minimum && *value <= maximum)) {
        engine::Log::Error(Store().Describe() + ": " + key + " " + std::to_string(*value) + " is outside " +
                           std::to_string(minimum) + " to " + std::to_string(maximum) + "; using " +
                           std::to_string(fallback));
        return fallback;
    }
    return *value;
}

// Speeds and gains far beyond these make the flight numerically unstable.
constexpr float kMaxTuning = 1000.0f;
constexpr float kMinPlayerSpeed = 1.0f;

}  // namespace

void DebugGameScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("Pnl", Pnl);
    fields.Read("IptFingerPlay", IptFingerPlay);
    fields.Read("IptPlayerSpeed", IptPlayerSpeed);
    fields.Read("IptAmountOfFingerX", IptAmountOfFingerX);
    fields.Read("IptAmountOfFingerY", IptAmountOfFingerY);
    fields.Read("TglUpAndDown", TglUpAndDown);
    fields.Read("BtnPlayerCameraView", BtnPlayerCameraView);
    fields.Read("BtnOk", BtnOk);
    fields.Read("BtnClose", BtnClose);
    fields.Read("TxtMessage", TxtMessage);
}

void DebugGameScript::OnCreate() {
    // The marker's presence alone decides, not its value of 0. Once it exists the defaults are
    // never written again, so saved tuning survives later starts.
    if (Store().HasKey(SAVE_EXIST))
        return;
    Store().SetInt(SAVE_EXIST, 0);
    Store().SetFloat(SAVE_FINGER_PLAY, DEFAULT_FINGER_PLAY);
    Store().SetFloat(SAVE_PLAYER_SPEED, DEFAULT_PLAYER_SPEED);
    Store().SetFloat(SAVE_AMOUNT_OF_FINGER_X, DEFAULT_AMOUNT_OF_FINGER);
    Store().SetFloat(SAVE_AMOUNT_OF_FINGER_Y, DEFAULT_AMOUNT_OF_FINGER);
    Store().SetFloat(SAVE_UP_AND_DOWN, DEFAULT_UP_AND_DOWN);
    Store().SetInt(SAVE_PLAYER_CAMERA_VIEW, DEFAULT_PLAYER_CAMERA_VIEW);
    engine::Log::Info("Create Debug Data");
}

void DebugGameScript::OnFirstFrame() {
    InitFlg = false;
    BindControls();
}

void DebugGameScript::OnFrame() {
    // The body runs on the first frame only; InitFlg stays false from OnFirstFrame until then.
    if (framed_)
        return;
    framed_ = true;
    InitFlg = true;
    SwitchOnAdDebugSkip();
}

void DebugGameScript::SwitchOnAdDebugSkip() {
    // A build set up to show real adverts keeps them; every other build skips them, as the
    // bootstrap does.
    if (!services::AdSettings::DebugSkipAtStart())
        return;
    engine::SceneObject* adMob = FindByName(Velmora::AdMobControllerScript::OBJECT_NAME);
    if (auto* controller = adMob ? adMob->Get<Velmora::AdMobControllerScript>() : nullptr)
        controller->SetDebugSkip(true);
}

void DebugGameScript::BindControls() {
    if (auto* tap = Object()->Get<engine::ButtonWidget>())
        tap->AddPointerUpHandler([this] { PointerUpImgDebugGame(); });
    // The button's position in the list is its camera view type, so reordering the template list
    // changes what each button selects. The handler captures the index by value, as the loop
    // variable is gone when the tap comes.
    for (int type = 0; type < static_cast<int>(BtnPlayerCameraView.size()); ++type) {
        if (auto* button = On<engine::ButtonWidget>(BtnPlayerCameraView[type]))
            button->AddPointerUpHandler([this, type] { TapBtnPlayerCameraView(type); });
    }
    if (auto* ok = On<engine::ButtonWidget>(BtnOk))
        ok->AddPointerUpHandler([this] { OnClickBtnOk(); });
    if (auto* close = On<engine::ButtonWidget>(BtnClose))
        close->AddPointerUpHandler([this] { OnClickBtnClose(); });
}

float DebugGameScript::GetFingerPlay() const {
    return ReadTuning(SAVE_FINGER_PLAY, 0.0f, kMaxTuning, DEFAULT_FINGER_PLAY);
}
float DebugGameScript::GetPlayerSpeed() const {
    // A speed of 0 would never reach the goal.
    return ReadTuning(SAVE_PLAYER_SPEED, kMinPlayerSpeed, kMaxTuning, DEFAULT_PLAYER_SPEED);
}
float DebugGameScript::GetAmountOfFingerX() const {
    return ReadTuning(SAVE_AMOUNT_OF_FINGER_X, 0.0f, kMaxTuning, DEFAULT_AMOUNT_OF_FINGER);
}
float DebugGameScript::GetAmountOfFingerY() const {
    return ReadTuning(SAVE_AMOUNT_OF_FINGER_Y, 0.0f, kMaxTuning, DEFAULT_AMOUNT_OF_FINGER);
}
float DebugGameScript::GetUpAndDown() const {
    const float direction = ReadTuning(SAVE_UP_AND_DOWN, -1.0f, 1.0f, DEFAULT_UP_AND_DOWN);
    // An absent key passes through as 0 without a log line. A stored 0.5 lies within the range
    // ReadTuning accepts but is no direction, so it ends in the fallback below.
    if (direction == -1.0f || direction == 1.0f || !Store().HasKey(SAVE_UP_AND_DOWN))
        return direction;
    engine::Log::Error(Store().Describe() + ": " + SAVE_UP_AND_DOWN + " should be -1 or 1; using -1");
    return DEFAULT_UP_AND_DOWN;
}
int DebugGameScript::GetPlayerCameraViewType() const {
    // A whole number outside the three kinds is the camera's to handle (it keeps its own view).
    const auto& values = Store().Values();
    auto it = values.find(SAVE_PLAYER_CAMERA_VIEW);
    if (it == values.end())
        return 0;
    // Only the kind is checked: a stored 7 is returned as it is, while a float falls back to the
    // default.
    if (const int* view = std::get_if<int>(&it->second))
        return *view;
    engine::Log::Error(Store().Describe() + ": " + SAVE_PLAYER_CAMERA_VIEW +
                       " should be a whole number; using " + std::to_string(DEFAULT_PLAYER_CAMERA_VIEW));
    return DEFAULT_PLAYER_CAMERA_VIEW;
}

bool DebugGameScript::IsPanelOpen() const {
    return Pnl && Pnl->ActiveSelf();
}

void DebugGameScript::PointerUpImgDebugGame() {
    // Looked up again on every tap, so OK works on the player and stage that are in the scene when
    // the panel opens.
    Player = FindWithTag("Player");
    Stage = FindWithTag("Stage");
    if (IsPanelOpen()) {
        engine::Time::SetScale(1.0f);
        Pnl->SetActive(false);
        return;
    }
    // Filled before it is shown, so the panel does not open with texts from an earlier visit.
    FillPanel();
    engine::Time::SetScale(0.0f);
    if (Pnl)
        Pnl->SetActive(true);
}

void DebugGameScript::FillPanel() {
    const struct {
        const engine::ObjectRef& field;
        float value;
    } fields[] = {{IptFingerPlay, GetFingerPlay()},
                  {IptPlayerSpeed, GetPlayerSpeed()},
                  {IptAmountOfFingerX, GetAmountOfFingerX()},
                  {IptAmountOfFingerY, GetAmountOfFingerY()}};
    // The entries hold references to the member fields, which is enough because the table lives
    // only for this call.
    for (const auto& entry : fields) {
        if (auto* input = On<engine::InputFieldWidget>(entry.field))
            input->SetText(engine::NumberText::Fixed(entry.value, FIELD_DECIMALS));
    }
    // Starts again from the stored view, so a camera button tapped earlier without OK is
    // forgotten.
    PlayerCameraViewType = GetPlayerCameraViewType();
    ColourCameraButtons(PlayerCameraViewType);
    if (auto* toggle = On<engine::ToggleWidget>(TglUpAndDown))
        toggle->SetIsOnWithoutNotify(GetUpAndDown() != 1.0f);
    refusedField_.clear();
    ShowMessage("");
}

void DebugGameScript::ColourCameraButtons(int chosen) {
    for (int type = 0; type < static_cast<int>(BtnPlayerCameraView.size()); ++type) {
        if (auto* image = On<engine::ImageWidget>(BtnPlayerCameraView[type]))
            image->SetColor(type == chosen ? BUTTON_GREEN : BUTTON_WHITE);
    }
}

// Remembers the choice and recolours the buttons; the camera and the store get it only with OK.
void DebugGameScript::TapBtnPlayerCameraView(int type) {
    ColourCameraButtons(type);
    PlayerCameraViewType = type;
}

// Reads one typed number and writes *value only when it parses and lies within the limits.
// Otherwise it records the key in refusedField_ and shows the reason: a speed of 0.5 gives the
// message "1 to 1000". A missing input widget is treated as empty text.
bool DebugGameScript::ReadField(const engine::ObjectRef& field, const char* key, float minimum, float maximum,
                                float* value) {
    auto* input = On<engine::InputFieldWidget>(field);
    const std::string text = input ? input->Text() : "";
    float number = 0.0f;
    std::string problem;
    if (!engine::NumberText::ParseDecimal(text, &number))
        problem = "not a number";
    else if (number < minimum || number > maximum)
        // The getters would not take it back at the next start either.
        problem = engine::NumberText::Fixed(minimum, 0) + " to " + engine::NumberText::Fixed(maximum, 0);
    if (problem.empty()) {
        *value = number;
        return true;
    }
    refusedField_ = key;
    ShowMessage(std::string(key) + ": " + problem);
    engine::Log::Error(std::string("DebugGameScript: ") + key + " \"" + text + "\" refused (" + problem +
                       "); nothing was stored");
    return false;
}

void DebugGameScript::ShowMessage(const std::string& text) {
    if (auto* label = On<engine::TextWidget>(TxtMessage))
        label->SetText(text);
}

// Handles the fields in order and stops at the first refusal. Each accepted number goes to the
// live player at once, while the store is written only after all four have passed. The panel stays
// open and time stays stopped, so several settings can be tried before closing.
void DebugGameScript::OnClickBtnOk() {
    refusedField_.clear();
    // Null when the scene has no player; the values are then still checked and stored.
    PlayerScript* player = On<PlayerScript>(Player);
    float fingerPlay = 0;
    float playerSpeed = 0;
    float amountX = 0;
    float amountY = 0;
    if (!ReadField(IptFingerPlay, SAVE_FINGER_PLAY, 0.0f, kMaxTuning, &fingerPlay))
        return;
    if (player)
        player->FINGER_PLAY = fingerPlay;
    if (!ReadField(IptPlayerSpeed, SAVE_PLAYER_SPEED, kMinPlayerSpeed, kMaxTuning, &playerSpeed))
        return;
    if (player)
        player->Speed = playerSpeed;
    if (!ReadField(IptAmountOfFingerX, SAVE_AMOUNT_OF_FINGER_X, 0.0f, kMaxTuning, &amountX))
        return;
    if (player)
        player->TOUCH_CORRECTION_X = amountX;
    if (!ReadField(IptAmountOfFingerY, SAVE_AMOUNT_OF_FINGER_Y, 0.0f, kMaxTuning, &amountY))
        return;
    if (player)
        player->TOUCH_CORRECTION_Y = amountY;
    engine::SceneObject* camera = FindWithTag("MainCamera");
    if (auto* chase = camera ? camera->Get<PlayerCameraScript>() : nullptr)
        chase->ViewType = PlayerCameraViewType;
    // The other racers get the same speed as the player, so tuning one does not leave the rest
    // behind.
    if (auto* stage = On<StageControllerScript>(Stage))
        stage->NPCSpeedChange(playerSpeed);
    auto* toggle = On<engine::ToggleWidget>(TglUpAndDown);
    // The reverse of the mapping in FillPanel: on gives -1, off gives 1, and so does a missing
    // toggle.
    const float upAndDown = toggle && toggle->IsOn() ? -1.0f : 1.0f;
    if (player)
        player->UP_DIRECTION = upAndDown;
    // No return is left below this point, so the stored settings always change as one set.
    Store().SetFloat(SAVE_UP_AND_DOWN, upAndDown);
    Store().SetFloat(SAVE_FINGER_PLAY, fingerPlay);
    Store().SetFloat(SAVE_PLAYER_SPEED, playerSpeed);
    Store().SetFloat(SAVE_AMOUNT_OF_FINGER_X, amountX);
    Store().SetFloat(SAVE_AMOUNT_OF_FINGER_Y, amountY);
    Store().SetInt(SAVE_PLAYER_CAMERA_VIEW, PlayerCameraViewType);
    ShowMessage("Saved");
}

// Closes without reading the fields, so edits not confirmed with OK are dropped; the next opening
// fills them from the store again.
void DebugGameScript::OnClickBtnClose() {
    if (Pnl)
        Pnl->SetActive(false);
    // Opening the panel set the scale to 0, so without this the race would stay frozen. It returns
    // to 1 whatever the scale was before.
    engine::Time::SetScale(1.0f);
}
