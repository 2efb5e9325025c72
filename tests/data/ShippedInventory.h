/*
 * Supplies two constant tables to the art loading test, which looks up each listed name in a
 * freshly loaded asset manager and fails when one is missing. A texture row can also fix the
 * picture's size, while a sound is listed by name alone.
 */
#pragma once

// The names of the shipped interface textures and sounds that the game looks up, shared by the data tests.

namespace pelk::test {

// The interface textures the game looks up by name, with the size where the game depends on it (0: free).
struct Named {
    // The key given to the manager's texture lookup; the test also prints it to say which picture
    // failed.
    const char* name;
    // Width in points, the same for the 1x and the 2x copy. A 0 here switches off the check of
    // both sides, so a row that fixes a size needs a positive width.
    int w;
    // Height in points, compared only when the width is above 0.
    int h;
};

// A row here asks for the picture in both the 1x and the 2x folder. For {"paperDiamondSide", 192,
// 640} both copies must measure 192 x 640 points, while the 2x copy has twice the native width.
// Being constexpr at namespace scope, the table is private to each source file that includes it,
// so several tests can share the header without clashing definitions.
constexpr Named UI_TEXTURES[] = {
    {"overlayScreen", 1024, 640},   {"overlayMultiply", 1024, 640},   {"palleteStripMultiply_01", 0, 0},
    {"palleteStripScreen_01", 0, 0}, {"gameUI_homeUp", 0, 0},          {"gameUI_homeDown", 0, 0},
    {"gameUI_homeOver", 0, 0},       {"gameUI_restartUp", 0, 0},       {"gameUI_restartDown", 0, 0},
    {"gameUI_restartOver", 0, 0},    {"gameUI_hintUp", 0, 0},          {"gameUI_hintDown", 0, 0},
    {"gameUI_hintUp_iPad", 0, 0},    {"gameUI_hintDown_iPad", 0, 0},   {"gameUI_background_iPhone4", 0, 0},
    {"gameUI_topGold_trans", 0, 0},  {"gameUI_topSilver_trans", 0, 0}, {"gameUI_top_iPhone5Gold", 0, 0},
    {"gameUI_top_iPhone5Silver", 0, 0}, {"gameUI_topGold_iPad", 0, 0}, {"gameUI_topSilver_iPad", 0, 0},
    {"tutorialStickerBox", 0, 0},    {"tutorialStickerArrow", 0, 0},   {"hintIconHollow1", 0, 0},
    {"hintIconHollow2", 0, 0},       {"hintArrow", 0, 0},              {"hintPopupBulb", 0, 0},
    {"hintRate", 0, 0},              {"hintPopupButtonClose", 0, 0},   {"hintPopupButtonReset", 0, 0},
    {"hintPopupButtonTick", 0, 0},   {"buttonBlack", 0, 0},            {"paperDiamondSide", 192, 640},
    {"paperDiamondBRTL", 320, 320},  {"paperDiamondBLTR", 320, 320},   {"roundStickers_perfectGold", 250, 250},
    {"roundStickers_ok", 250, 250},  {"roundStickers_fail", 250, 250}, {"levelSelectEmpty", 0, 0},
    {"iconDiaOK", 0, 0},             {"iconDiaPerfect", 0, 0},         {"menu_square", 0, 0},
    {"menu_colour_A", 0, 0},         {"menu_colour_B", 0, 0},          {"menu_colour_C", 0, 0},
    {"menu_colour_D", 0, 0},         {"menu_colour_E", 0, 0},          {"menu_colour_5C1", 0, 0},
    {"menu_colour_Pat1", 0, 0},      {"menu_colour_Conv", 0, 0},       {"menu_grey_B", 0, 0},
    {"menu_grey_C", 0, 0},           {"menu_grey_D", 0, 0},            {"menu_grey_E", 0, 0},
    {"menu_arrow", 0, 0},            {"menu_grey_i", 0, 0},            {"menu_grey_debug", 0, 0},
    {"classicButton", 0, 0},         {"classicButtonOver", 0, 0},      {"premiumButton", 0, 0},
    {"premiumButtonOver", 0, 0},     {"completeCircleBG", 0, 0},       {"completeCircle", 0, 0},
    {"creditsLogo", 0, 0},           {"check-up-icon", 0, 0},          {"check-down-icon", 0, 0},
    {"check-selected-up-icon", 0, 0}, {"check-selected-down-icon", 0, 0}, {"googlelogin", 0, 0},
    {"googleloginDown", 0, 0},       {"showAchievements", 0, 0},       {"showAchievementsDown", 0, 0},
    {"arrowNextButtonUp", 0, 0},     {"arrowNextButtonDown", 0, 0},    {"arrowNextButtonOver", 0, 0},
};

// The sounds the game plays by name; the "fold_start" group's members come on top.
constexpr const char* EFFECT_NAMES[] = {
    "fold_next_4",  "fold_next_5",  "fold_next_6",  "fold_next_8",         "fold_corner1",
    "fold_corner2", "fold_corner3", "fold_corner4", "fold_edge1",          "fold_sticker",
    "PELK_Reward_Perfect", "PELK_Reward_OK", "PELK_Reward_Fail", "paper_pickup", "paper_landing",
};

}  // namespace pelk::test
