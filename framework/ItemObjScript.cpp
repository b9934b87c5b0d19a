/*
 * Keeps one skin's ownership flag in step between memory and the preference store: the constructor
 * reads it, granting and withdrawing write both, while the icon and template paths are held in
 * memory only.
 */
#include "ItemObjScript.h"

#include "engine/core/PreferenceStore.h"

namespace Velmora {

ItemObjScript::ItemObjScript(std::string key_name) : _keyName(std::move(key_name)) {
    _getFlg = engine::PreferenceStore::Current().GetInt(_keyName, GET_FLG_FALSE);
}

void ItemObjScript::Init(std::string icon_file, std::string template_path) {
    _iconFile = std::move(icon_file);
    _objPrefab = std::move(template_path);
}

void ItemObjScript::OpenItem() {
    if (_getFlg != GET_FLG_FALSE)
        return;
    _getFlg = GET_FLG_TRUE;
    engine::PreferenceStore::Current().SetInt(_keyName, GET_FLG_TRUE);
}

void ItemObjScript::DebugInitGetFlg() {
    _getFlg = GET_FLG_FALSE;
    engine::PreferenceStore::Current().SetInt(_keyName, GET_FLG_FALSE);
}

}  // namespace Velmora
