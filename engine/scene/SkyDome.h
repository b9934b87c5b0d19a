#pragma once

#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// The scene's sky: gradient colours, sun and clouds, turned about the vertical axis by the float
// "_Rotation" (degrees). Code reads and writes its values by name, as a material's:
// GetFloat("_Rotation"), SetFloat("_Rotation", 90). The sky enabled last is the scene's sky, so a
// stage that carries its own SkyDome switches the scene to it while it is loaded, and the earlier
// one comes back when it goes; MakeCurrent() switches explicitly.
//
// Template fields: "ZenithColor", "HorizonColor", "GroundColor", "Rotation" (0), "SunVisible" (true),
// "SunColor", "SunSize" (3, degrees), "CloudCover" (0.45, 0 clear to 1 overcast), "CloudColor",
// "Visible" (true; false shows the clear colour instead of a sky).
// Named floats: "_Rotation", "_SunSize", "_CloudCover"; named colours: "_ZenithColor",
// "_HorizonColor", "_GroundColor", "_SunColor", "_CloudColor".
class SkyDome : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    // The sky of the current runtime's scene; null when none is enabled.
    static SkyDome* Current();
    void MakeCurrent();

    // Unknown names read as 0 (or white) and are ignored when written, with one log line each.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& color);

    const SkySettings& Settings() const { return settings_; }
    void SetSettings(const SkySettings& settings) { settings_ = settings; }

private:
    float* FloatSlot(const std::string& name);
    Color* ColorSlot(const std::string& name);
    void ComplainOnce(const std::string& name) const;

    SkySettings settings_;
    mutable std::set<std::string> complained_;
};

}  // namespace engine
