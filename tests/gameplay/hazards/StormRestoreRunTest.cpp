// A storm left while it fades out, through the real game: a prepared player
// enters level 12, a storm blows over it and ends, and the player goes back
// to the map while its rain still thins. Entering the level again gives a
// clear sky: no rain, no drops and no rain sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/StormEvent.h"
#include "records/FieldBackup.h"
#include "screens/maps/StoryMapScreen.h"

// A hook called during the run moves a phase variable through two visits to the same level, and
// the checks follow once the run has ended. On the first visit it starts a short storm, waits
// until the storm is over but still fading, notes its values and leaves for the map. There it
// copies the saved storm state before entering again, and on the second visit it samples storm,
// sky and sound after a wait. The phases only move forward, so a step that never comes about
// leaves the phase short of its end and the test fails.
TEST(StormRestoreRun, AStormLeftWhileItFadesComesBackAsAClearSky) {
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 12, false);
    std::vector<std::string> script = realgame::ToStoryLevel(6);
    script.insert(script.end(), {"wait 40", "quit"});

    enum Phase { kToLevel, kStorm, kFading, kLeaving, kBack, kDone };
    Phase phase = kToLevel;
    int visits = 0;
    // The -1 marks a value not yet measured: if its phase is never reached, the checks against 0
    // and 1 fail instead of passing by chance.
    float phaseTime = 0, strengthLeft = -1, rainLeft = -1;
    bool loopPlayedInStorm = false, loopPlayingAgain = false;
    CStormState saved;
    float strengthBack = -1, skyStorm = -1;
    int dropsBack = -1;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE* hge, int) {
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if ((phase == kToLevel || phase == kLeaving) && dynamic_cast<CStoryMapScreen*>(now)) {
                if (phase == kLeaving) {
                    // Read before StartLevel below, so this is the state stored by leaving, not
                    // one from the second visit.
                    if (const CFieldBackup* b = g_pGame->GetFieldBackup(12, false)) saved = b->storm;
                    phase = kBack;
                } else {
                    phase = kStorm;
                }
                visits++;
                g_pGame->StartLevel();
                phaseTime = 0;
                return false;
            }
            CGameplayScreen* level = realgame::LevelInPlay();
            if (!level) return false;
            CField* f = level->GetField();
            // Counts only frames with the level in play, at the step given to RunGame, so 4
            // seconds are about 240 such frames.
            phaseTime += 1.0f / 60.0f;
            CStormEvent& storm = *f->Events().Storm();
            const CSound& loop = storm.RainLoop();
            const bool loopPlaying = loop.GetChannel() && hge->Channel_IsPlaying(loop.GetChannel());
            if (phase == kStorm && phaseTime > 0.5f && !storm.IsActive() && storm.Strength() == 0) {
                // Equal bounds leave no spread in the storm's length.
                storm.SetDurationRange(3, 3);
                storm.Start();
                phase = kFading;
            } else if (phase == kFading) {
                // Latched, since the loop need only be heard in one frame of this phase.
                loopPlayedInStorm = loopPlayedInStorm || loopPlaying;
                // Half a second after the storm's end the rain still thins.
                if (!storm.IsActive() && storm.Strength() < 0.9f) {
                    strengthLeft = storm.Strength();
                    rainLeft = storm.Rain();
                    g_pGame->GoStoryMap();
                    phase = kLeaving;
                }
            } else if (phase == kBack) {
                // The first two seconds are not judged; from then until the sampling at four
                // seconds, a single frame with the loop playing is enough to fail.
                loopPlayingAgain = loopPlayingAgain || (phaseTime > 2.0f && loopPlaying);
                if (phaseTime > 4.0f) {
                    strengthBack = storm.Strength();
                    dropsBack = storm.ActiveDrops();
                    skyStorm = f->Sky().storm;
                    phase = kDone;
                }
            }
            return phase == kDone;
        },
        90.0f, 1.0f / 60.0f);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(phase, kDone) << "the level was not entered twice";
    EXPECT_EQ(visits, 2);
    EXPECT_TRUE(loopPlayedInStorm) << "the storm's rain sounded";
    EXPECT_GT(strengthLeft, 0.0f) << "left while the storm faded";
    // Strength was already below 0.9 when this was taken, so the rain value stays full while the
    // strength falls.
    EXPECT_EQ(rainLeft, 1.0f);
    EXPECT_EQ(saved.running, 0);
    EXPECT_GT(saved.strength, 0.0f) << "the fading storm was saved with its strength";
    EXPECT_EQ(strengthBack, 0.0f);
    EXPECT_EQ(dropsBack, 0) << "rain under a clear sky";
    EXPECT_EQ(skyStorm, 0.0f);
    EXPECT_FALSE(loopPlayingAgain) << "the rain sound plays under a clear sky";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
