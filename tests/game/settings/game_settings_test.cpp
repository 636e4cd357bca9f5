/*
 * Checks the settings from store to engine and back, using in-memory stores and the fixture's
 * renderer, audio and input. Raw keys are written first and loaded into a settings object, which
 * is then saved to a second store or applied to the running engine. Resetting progress works on
 * the same store the settings live in, so that test fills both kinds of key and looks at what is
 * left. The tier test at the end needs no engine and works on bare render settings.
 */
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include "game/level/saved_progress.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"
#include "tests/game/settings/settings_world.h"

namespace game::testing {
namespace {

using GameSettingsTest = SettingsWorld;

TEST_F(GameSettingsTest, AbsentKeysReadAsTheDefaultsAndStrayValuesAsTheNearestAllowed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each one
        // gets the case's own empty store.
        void (*write)(engine::Prefs&);
        float sound, music;
        QualityChoice quality;
        int frameCap;
        ControlScheme controls;
        bool ghost;
    };
    const Case cases[] = {
        // A fresh store: full volumes, auto quality, 60 frames, buttons, no ghost.
        {"fresh", [](engine::Prefs&) {}, 1, 1, QualityChoice::Auto, 60, ControlScheme::Buttons,
         false},
        // A stored 0 is silence, not absence.
        {"muted",
         [](engine::Prefs& p) {
             p.setFloat(saved::kSettingsSound, 0);
             p.setFloat(saved::kSettingsMusic, 0.25f);
         },
         0, 0.25f, QualityChoice::Auto, 60, ControlScheme::Buttons, false},
        // The choices as written.
        {"chosen",
         [](engine::Prefs& p) {
             p.setInt(saved::kSettingsQuality, 1);
             p.setInt(saved::kSettingsFrameCap, 0);
             p.setInt(saved::kSettingsControls, 1);
             p.setInt(saved::kSettingsGhost, 1);
         },
         1, 1, QualityChoice::Low, 0, ControlScheme::Split, true},
        // A hand-edited store: out of range reads as the nearest allowed value.
        {"stray",
         [](engine::Prefs& p) {
             p.setFloat(saved::kSettingsSound, 7);
             p.setInt(saved::kSettingsQuality, 9);
             // 31 is one away from 30 and 29 away from 60, so 30 is the nearest cap.
             p.setInt(saved::kSettingsFrameCap, 31);
             p.setInt(saved::kSettingsControls, -4);
             // The ghost is not rounded to the nearest value: 1 reads as on, but 2 reads as off.
             p.setInt(saved::kSettingsGhost, 2);
         },
         1, 1, QualityChoice::High, 30, ControlScheme::Buttons, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = engine::makeMemoryPrefs();
        c.write(*store);
        GameSettings s = GameSettings::load(*store);
        EXPECT_FLOAT_EQ(s.sound, c.sound);
        EXPECT_FLOAT_EQ(s.music, c.music);
        EXPECT_EQ(s.quality, c.quality);
        EXPECT_EQ(s.frameCap, c.frameCap);
        EXPECT_EQ(s.controls, c.controls);
        EXPECT_EQ(s.ghost, c.ghost);
        // What is saved reads back the same.
        auto copy = engine::makeMemoryPrefs();
        // The second store starts empty, so a value that save left out would come back as its
        // default. In the "muted" case a dropped sound key would reload as 1 instead of 0.
        s.save(*copy);
        GameSettings again = GameSettings::load(*copy);
        EXPECT_FLOAT_EQ(again.sound, s.sound);
        EXPECT_EQ(again.frameCap, s.frameCap);
        EXPECT_EQ(again.quality, s.quality);
    }
}

TEST_F(GameSettingsTest, ApplyingPutsVolumesFrameCapQualityAndTiltIntoEffect) {
    engine::RenderSettings& r = render->settings();
    // A copy, not a reference: r is the live object that apply changes, so comparing r with itself
    // would prove nothing.
    const engine::RenderSettings startedWith = r;
    GameSettings s;
    s.sound = 0.3f;
    s.music = 0.6f;
    s.frameCap = 30;
    s.apply(*engine);
    EXPECT_FLOAT_EQ(audio.soundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.6f);
    EXPECT_EQ(r.frameCap, 30);
    EXPECT_EQ(r.shadowMapSize, startedWith.shadowMapSize) << "auto before measuring: untouched";

    // The quality is still Auto here, so the measured pick alone decides the tier and the shadows
    // go off.
    s.autoPicked = QualityChoice::Low;
    s.apply(*engine);
    EXPECT_FALSE(r.shadows) << "auto uses what it measured";
    s.quality = QualityChoice::High;
    s.apply(*engine);
    EXPECT_TRUE(r.shadows);
    EXPECT_EQ(r.shadowMapSize, 2048) << "a chosen tier beats the measured one";
    EXPECT_EQ(qualityCaption(s), "HIGH");
    // The caption is worked out from the struct alone, so no apply is needed before reading it.
    // The measured Low is still held beneath the chosen High and shows again in brackets.
    s.quality = QualityChoice::Auto;
    EXPECT_EQ(qualityCaption(s), "AUTO (LOW)");

    s.controls = ControlScheme::Tilt;
    s.apply(*engine);
    EXPECT_FALSE(input.tiltSteering()) << "a desktop reports no orientation";
    // Applying only asks for tilt steering; it starts with the first tilt reading. No second apply
    // is needed when the reading comes later.
    input.setTilt(0.5f);
    EXPECT_TRUE(input.tiltSteering());
}

TEST_F(GameSettingsTest, AResetClearsTheProgressAndKeepsTheSettingsAndTheTermsAnswer) {
    engine::Prefs& p = *prefs;
    // Each progress key gets a value that differs from what an absent key reads as, so a key the
    // reset missed would show below.
    p.setInt(saved::kTotalEarning, 4200);
    p.setInt(saved::kUnlockedLevel, 6);
    p.setInt(saved::vehicleOwnedKey(3), 1);
    p.setString(saved::kGameOver, "LevelComplete");
    p.setFloat(saved::kRemaningTime, 12.5f);
    p.setInt(saved::kShowRateDialog, 9);
    p.setInt(saved::kGDPRShown, 1);
    p.setFloat(saved::kSettingsMusic, 0.2f);
    p.setInt(saved::kSettingsFrameCap, 0);
    resetProgress(p);
    EXPECT_EQ(p.getInt(saved::kTotalEarning), 0);
    EXPECT_EQ(p.getInt(saved::kUnlockedLevel), 0);
    EXPECT_EQ(p.getInt(saved::vehicleOwnedKey(3)), 0);
    EXPECT_EQ(p.getString(saved::kGameOver), "");
    EXPECT_EQ(p.getFloat(saved::kRemaningTime), 0);
    // The fallback of 1 is passed because this count starts at 1, not 0. A leftover 9 or a stored
    // 0 would both fail.
    EXPECT_EQ(p.getInt(saved::kShowRateDialog, 1), 1) << "as a fresh start counts it";
    EXPECT_EQ(p.getInt(saved::kGDPRShown), 1);
    EXPECT_FLOAT_EQ(p.getFloat(saved::kSettingsMusic), 0.2f);
    // A stored 0 means no cap and must survive the reset. With 60 as the fallback, a lost key
    // would read as 60 rather than pass for the saved 0.
    EXPECT_EQ(p.getInt(saved::kSettingsFrameCap, 60), 0);
}

TEST(QualityTiers, FrameWorkPicksTheTierAndTheTiersOrderTheirCost) {
    // More work per frame gives a lower tier. These samples leave the exact limits open: one lies
    // between 4 and 12, the other between 12 and 30.
    EXPECT_EQ(engine::tierForFrameWork(4), engine::QualityTier::High);
    EXPECT_EQ(engine::tierForFrameWork(12), engine::QualityTier::Medium);
    EXPECT_EQ(engine::tierForFrameWork(30), engine::QualityTier::Low);
    // Each tier is applied to its own default settings, so nothing set by one tier can carry over
    // into the comparison with another.
    engine::RenderSettings low, medium, high;
    engine::applyQualityTier(low, engine::QualityTier::Low);
    engine::applyQualityTier(medium, engine::QualityTier::Medium);
    engine::applyQualityTier(high, engine::QualityTier::High);
    EXPECT_FALSE(low.shadows);
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_LT(medium.shadowDistance, high.shadowDistance);
    EXPECT_LT(low.renderScale, high.renderScale);
    EXPECT_FALSE(low.effects) << "the low tier goes without the particle effects";
    EXPECT_TRUE(medium.effects);
    EXPECT_TRUE(high.effects);
    engine::RenderSettings software;
    // The order matters: the software tier goes on first, and the low tier applied afterwards must
    // leave its full scale alone, although on ordinary settings low draws at a smaller scale than
    // high.
    engine::useSoftwareTier(software, 2);
    engine::applyQualityTier(software, engine::QualityTier::Low);
    EXPECT_EQ(software.renderScale, 1) << "a software rasteriser never draws small and stretches";
}

}  // namespace
}  // namespace game::testing
