// The skin catalogue: keys by position, saved ownership, the first skin always owned.

#include "support/TestWorld.h"

using Velmora::GlobalDataScript;
using Velmora::ItemObjScript;

namespace {

// Builds the static catalogue from generated icon and template lists, then checks it against the
// preference store behind it. InitItems gives each skin a key from its position, and each entry's
// owned flag is kept in the store under that key. Calling Build again in one test therefore stands
// for a later start over the same save. The selection is also saved, as a key name, and looked up
// in the current list when asked for.
class SkinCatalogueTest : public testing_support::TestWorld {
protected:
    // A negative templateCount means as many templates as icons; only a test of unequal lists
    // passes its own, as in Build(35, 36).
    static void Build(int count, int templateCount = -1) {
        std::vector<std::string> icons, templates;
        for (int n = 1; n <= count; ++n)
            icons.push_back("Icon/Player_" + std::to_string(n));
        for (int n = 1; n <= (templateCount < 0 ? count : templateCount); ++n) {
            templates.push_back("Player/Player" + std::to_string(n));
        }
        GlobalDataScript::InitItems(icons, templates);
    }
    // True when the store took no write since the last call.
    bool NoWriteSince() {
        // The flag has to be read before the flush, because flushing clears it. That also makes
        // each call the starting point for the next one.
        const bool clean = !Store().IsDirty();
        Store().Flush();
        return clean;
    }
};

TEST_F(SkinCatalogueTest, FirstStartKeysEverySkinAndOwnsOnlyTheFirst) {
    Build(36);
    const auto& list = GlobalDataScript::ItemObjList();
    ASSERT_EQ(list.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(list[i]->KeyName(), "ItemObj" + std::to_string(i + 1));
        EXPECT_EQ(list[i]->IconFile(), "Icon/Player_" + std::to_string(i + 1));
        EXPECT_EQ(list[i]->ObjPrefab(), "Player/Player" + std::to_string(i + 1));
        EXPECT_EQ(list[i]->GetFlg(), i == 0 ? ItemObjScript::GET_FLG_TRUE : ItemObjScript::GET_FLG_FALSE);
    }
    // Only the first skin is written at the first start. The others have no key at all, so a
    // missing key has to read as not owned.
    EXPECT_EQ(Store().GetInt("ItemObj1"), 1);
    EXPECT_FALSE(Store().HasKey("ItemObj2"));
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj(), list[0]);
    EXPECT_EQ(GlobalDataScript::GetNotHaveItem(), list[1]);
}

TEST_F(SkinCatalogueTest, RebuildingKeepsOwnershipFromTheStore) {
    Build(36);
    GlobalDataScript::ItemObjList()[4]->OpenItem();
    // Index 4 is the fifth skin, since keys count from 1. The entry is held across the rebuild on
    // purpose.
    auto heldEntry = GlobalDataScript::ItemObjList()[4];
    Build(36);
    const auto& list = GlobalDataScript::ItemObjList();
    ASSERT_EQ(list.size(), 36u);
    EXPECT_EQ(list[4]->GetFlg(), 1);
    EXPECT_EQ(list[0]->GetFlg(), 1);
    EXPECT_EQ(list[5]->GetFlg(), 0);
    EXPECT_EQ(heldEntry->KeyName(), "ItemObj5") << "an entry held elsewhere stays valid after a rebuild";
}

TEST_F(SkinCatalogueTest, OpeningAnOwnedSkinWritesNothing) {
    Build(36);
    auto skin = GlobalDataScript::ItemObjList()[2];
    // Clears the write made while building, so that the next check sees only what OpenItem does.
    Store().Flush();
    skin->OpenItem();
    EXPECT_FALSE(NoWriteSince());
    EXPECT_EQ(Store().GetInt("ItemObj3"), 1);
    skin->OpenItem();
    EXPECT_TRUE(NoWriteSince());
    Build(36);  // the first skin is owned already: no write either
    EXPECT_TRUE(NoWriteSince());
}

TEST_F(SkinCatalogueTest, EverySkinOwnedLeavesNoneToGrant) {
    Build(36);
    for (auto& item : GlobalDataScript::ItemObjList())
        item->OpenItem();
    EXPECT_EQ(GlobalDataScript::GetNotHaveItem(), nullptr);
}

TEST_F(SkinCatalogueTest, MismatchedListsLogAndKeepThePreviousCatalogue) {
    Build(36);
    // Plain auto takes a copy, so the comparison below cannot be of a list with itself. Equal
    // lists here mean the very same entries, not rebuilt ones.
    auto before = GlobalDataScript::ItemObjList();
    Build(35, 36);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "The number of items does not match."));
    EXPECT_EQ(GlobalDataScript::ItemObjList(), before);
}

TEST_F(SkinCatalogueTest, WithdrawnSkinsComeBackWithTheFirstOwnedAgain) {
    Build(36);
    for (auto& item : GlobalDataScript::ItemObjList())
        item->DebugInitGetFlg();
    // The default of -1 tells a stored 0 from a missing key: withdrawing writes a 0 and does not
    // erase.
    EXPECT_EQ(Store().GetInt("ItemObj1", -1), 0);
    Build(36);
    EXPECT_EQ(GlobalDataScript::ItemObjList()[0]->GetFlg(), 1);
    EXPECT_EQ(Store().GetInt("ItemObj1"), 1);
    EXPECT_EQ(GlobalDataScript::GetNotHaveItem()->KeyName(), "ItemObj2");
}

TEST_F(SkinCatalogueTest, SelectionFollowsTheSavedKey) {
    Build(36);
    GlobalDataScript::SetSelectItemKeyName("ItemObj17");
    EXPECT_EQ(Store().GetString("SelectObj"), "ItemObj17");
    ASSERT_NE(GlobalDataScript::GetSelectItemObj(), nullptr);
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj()->ObjPrefab(), "Player/Player17");
    // Any key can be saved; it is the lookup that gives null when none of the 36 entries has it.
    GlobalDataScript::SetSelectItemKeyName("ItemObj99");
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj(), nullptr);
    GlobalDataScript::SetSelectItemKeyName("itemobj17");
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj(), nullptr) << "keys compare exactly";
}

TEST_F(SkinCatalogueTest, EmptyListsMakeAnEmptyCatalogue) {
    Build(36);
    // Two empty lists match in length, so unlike mismatched ones they replace the catalogue.
    GlobalDataScript::InitItems({}, {});
    EXPECT_TRUE(GlobalDataScript::ItemObjList().empty());
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj(), nullptr);
}

}  // namespace
