/*
 * Starts the game headless, opens one story level from a player's records and plays it to its end.
 * A CBotGame has to be up with ok set first, because the level code reads the settings and the
 * plant library. The field reports to Log, whose flags end the loop in Play. On destruction a
 * CLevelField hands its state back to the CStory, which must therefore outlive it.
 */
#include "LevelStory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Platform.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/LevelStart.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/scenery/SceneObjects.h"
#include "hge.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "plants/ShippedPlantData.h"

// Each failure returns with ok still false, and the destructor undoes whatever was reached. The
// options are set before hgeCreate so that they already hold when the engine starts.
CBotGame::CBotGame(const std::string& pack) {
    PlatformOptions& o = Platform_Options();
    o.headless = true;
    o.fixedStep = true;
    m_szUserDir = (std::filesystem::temp_directory_path() / "levelbot-XXXXXX").string();
    // mkdtemp writes the unique name over the XXXXXX in place. On failure the string is emptied,
    // so the destructor removes no folder.
    if (!mkdtemp(m_szUserDir.data())) {
        m_szUserDir.clear();
        return;
    }
    o.userDir = m_szUserDir;
    hge = hgeCreate(HGE_VERSION);
    if (!hge) return;
    hge->System_SetStateBool(HGE_WINDOWED, true);
    hge->System_SetStateInt(HGE_SCREENWIDTH, kScreenWidth);
    hge->System_SetStateInt(HGE_SCREENHEIGHT, kScreenHeight);
    hge->System_SetStateString(HGE_LOGFILE, "");
    if (!hge->System_Initiate()) {
        std::fprintf(stderr, "levelbot: the engine cannot start headless\n");
        return;
    }
    if (!std::filesystem::is_regular_file(pack) || !hge->Resource_AttachPack(pack.c_str())) {
        std::fprintf(stderr, "levelbot: cannot attach %s\n", pack.c_str());
        return;
    }
    // The framework's values of section Common, then every ini file, the
    // resource script and the part sprites, then the level's tuning step.
    g_Settings.Load();
    m_pPlants = std::make_unique<CShippedPlantData>();
    InstallSceneDecorations(); // the rainbow among them
    LoadLevelTuning();
    ok = true;
}

CBotGame::~CBotGame() {
    m_pPlants.reset();
    if (hge) {
        hge->System_Shutdown();
        hge->Release();
        hge = nullptr;
    }
    // With the error_code form a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!m_szUserDir.empty()) std::filesystem::remove_all(m_szUserDir, ec);
}

// As the game manager loads them.
bool CBotGame::LoadPlants() {
    DWORD size = 0;
    void* data = hge->Resource_Load("data/dna.dat", &size);
    if (!data) return false;
    // The division drops a partial record at the end.
    const int count = int(size / sizeof(CDNARecord));
    if (count > 0) g_pDNATable->Append(static_cast<const CDNARecord*>(data), count);
    hge->Resource_Free(data);
    return count > 0;
}

void CStory::OpenLevel(int level) { OpenStoryLevel(save, data, level); }

void CLevelField::Log::OnEvent(int, int code) {
    if (code == CField::kEvComplete) complete = true;
    if (code == CField::kEvFailed) failed = true;
    if (code == CField::kEvPollinated) generations++;
    census.OnFieldEvent(code);
}

CLevelField::CLevelField(CStory& story, int level) : m_Story(story) {
    if (!story.data.Template(level)) {
        problem = "no level template";
        return;
    }
    story.OpenLevel(level);
    if (!MakeFieldSetup(story.data, story.save, level, false, false, story.hour, m_Setup) || !m_Setup.scene) {
        problem = "no scene record";
        return;
    }
    field = std::make_unique<CField>(&log);
    // The bonuses as the game has them: on from the level that opens them.
    auto bonuses = std::make_unique<CBonusManager>();
    // The move gives the manager to the field; the plain pointer is kept for the two calls below.
    CBonusManager* manager = bonuses.get();
    field->SetBonuses(std::move(bonuses));
    RestoreLevelField(*field, manager, story.save, m_Setup);
    BeginStoryLevel(*field, manager, level >= g_Settings.nBonusUnlockLevel);
    limit = field->Clock().Limit();
}

CLevelField::~CLevelField() {
    if (!field) return;
    field->Backup(m_Setup); // the inventory goes on to the next level
    m_Story.hour = field->Sky().Hour();
}

bool CLevelField::Play(const std::function<void(CField&)>& player) {
    CLevelCensus& met = log.census;
    // Without a field the loop is skipped and the result is false. The 28800 steps of 0.25 seconds
    // make 7200 seconds; a level still undecided then is not won.
    for (int i = 0; field && i < kMaxSteps && !log.complete && !log.failed; i++) {
        met.BeforePlayer(*field);
        player(*field);
        met.AfterPlayer(*field);
        met.BeforeStep(*field);
        field->Update(kStep);
        seconds += kStep;
        met.AfterStep(*field);
    }
    return Won();
}

// Walks from the goal back through its parents, remembering each plant's depth. A plant without
// parents has 0, a cross of two such plants 1, and a cross of that child with a start plant 2.
int CLevelField::GoalChain() const {
    CDNATable* library = field ? field->Library() : nullptr;
    const int goal = field ? field->ValueProcessor().Params().target : -1;
    if (!library || goal < 0) return 0;
    std::map<int, int> depth;
    // Parents are older than their children, but a plant file could hold a
    // loop: a plant met again on its own line counts as a start.
    std::function<int(int, int)> generations = [&](int index, int guard) -> int {
        const CDNARecord* r = library->Get(index);
        if (!r || guard > CDNATable::kMaxRecords) return 0;
        if (auto known = depth.find(index); known != depth.end()) return known->second;
        // Stored before the parents are visited, so that a loop back to this plant finds the 0 and
        // stops.
        depth[index] = 0;
        int longer = -1;
        for (int parent : {r->parentA, r->parentB})
            if (parent >= 0 && parent != index) longer = std::max(longer, generations(parent, guard + 1));
        // The -1 in longer means no parent was followed, which tells a start plant from a child of
        // two start plants.
        return depth[index] = longer < 0 ? 0 : longer + 1;
    };
    return generations(goal, 0);
}
