#pragma once
// The codex: the catalogue of the range's targets (the rows through which the player unlocks the
// next target, named for the range in use) and of every soldier type in order. A soldier type
// already produced is shown in colour and opens a live 3D view of it, aiming, then firing, turned
// by a drag, its gun and soldier names typing themselves in; types not yet produced are black
// silhouettes.
//
// `CodexPanelControl` is the window with its two tabs and its close event, `CodexSoldierPanel`
// the soldiers tab with its list and viewer, `Codex` one entry of that list. At most one model is
// borrowed from the 3D soldier pool at a time; it goes back when another is opened or the codex
// closes.

#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
} // namespace eng

namespace game
{

class SpinControl;
class TargetUnlocker;
class Soldier;

class CodexPanelControl : public eng::Component
{
public:
    eng::RectTransform* codexPanel = nullptr;
    eng::Color litColor = eng::Color::White();
    eng::Color unlitColor = {0.6f, 0.6f, 0.6f, 1.0f};
    std::string litSprite;
    std::string unlitSprite;
    eng::Text* soldiersCodexText = nullptr;
    eng::Text* targetCodexText = nullptr;
    eng::Button* soldiersCodexPanelControlButton = nullptr;
    eng::Button* targetsCodexPanelControlButton = nullptr;
    eng::Button* exitButton = nullptr;
    eng::Node* soldiersCodexPanel = nullptr;
    eng::Node* targetsCodexPanel = nullptr;
    eng::ScrollRect* targetPageScrollRect = nullptr;
    eng::Node* ourCanvas = nullptr;
    eng::Vec2 originalCodexSize;
    // The target rows with the kinds of their targets on each range, and each kind's name and text.
    std::vector<TargetUnlocker*> targetRows;
    std::vector<std::string> enviromentOneKinds;
    std::vector<std::string> enviromentTwoKinds;
    std::map<std::string, std::string> targetNames;
    std::map<std::string, std::string> targetTexts;

    // Raised when the close animation ends.
    eng::Event<> onCloseCodexEvent;

    void Initialize();
    // Opens the codex (the canvas on, the open animation) on the tab selected last.
    void OnCodexOpenAnimation();
    void OnCloseCanvas();
    void ShowSoldiersTab();
    void ShowTargetsTab();
    bool IsOpen() const { return open; }
    bool SoldiersTabShown() const { return soldiersTab; }
    // Names the target rows for the range `enviroment` (0 or 1 the first, 2 the second).
    void ShowHeadersFor(int enviroment);

protected:
    void Awake() override;

private:
    void LightTab(eng::Button* button, eng::Text* label, bool lit);
    bool open = false;
    bool soldiersTab = false;
    eng::Subscription exitListener;
    eng::Subscription soldiersTabListener;
    eng::Subscription targetsTabListener;
    eng::Subscription enviromentListener;
};

class CodexSoldierPanel : public eng::Component
{
public:
    static constexpr float FIELD_OF_VIEW = 11.0f;
    static constexpr float NAME_SECONDS = 0.5f;
    static constexpr float AIM_SECONDS = 0.5f;

    bool isNeverOpen = true;
    std::function<class Codex&(eng::Node& parent)> entryTemplate;
    eng::RectTransform* codexScrollRect = nullptr; // the entries' parent
    SpinControl* spinController = nullptr;
    eng::Text* headerText = nullptr;   // gun name
    eng::Text* subtitleText = nullptr; // soldier name
    eng::Text* detailText = nullptr;   // the type's codex text
    eng::RawImage* soldierModelIMG = nullptr;
    eng::Node* soldierPosForCamera = nullptr;
    eng::Node* renderTextureCamera = nullptr;
    std::string codexRenderTexture;
    eng::Node* newSoldierGO = nullptr;
    int oldLevel = -1;
    std::vector<std::string> soldierTexts; // index = level
    std::vector<class Codex*> entries;
    CodexPanelControl* control = nullptr;

    void Initialize();
    // Shows the model of soldier level `level`.
    void ShowSoldier(int level);
    void HideSoldier();
    void ShowSoldier();
    void StopSoldierShoot();
    void ResumeSoldierShoot();
    void ReleaseSoldier();

protected:
    void Awake() override;

private:
    void BuildList();
    eng::Routine AimThenShoot(eng::Node* model);
    eng::RoutineHandle aimRoutine;
    eng::Subscription loadListener;
    eng::Subscription gameStartListener;
    eng::Subscription closeListener;
};

// One entry of the soldiers list.
class Codex : public eng::Component
{
public:
    eng::Button* codexButton = nullptr;
    eng::Image* codexIMG = nullptr;
    eng::Node* codexSoldierLevelIMG = nullptr; // shown while locked
    eng::Text* codexLevelText = nullptr;
    eng::Image* soldierUnlockedColor = nullptr;
    eng::Node* unlockedDecoration = nullptr;
    eng::Text* soldierUnlockedText = nullptr;
    CodexSoldierPanel* panel = nullptr;

    void PopulateData(int soldierLevel);
    int Level() const { return level; }
    bool Unlocked() const { return unlocked; }

private:
    void Unlock();
    void OpenCodex();
    void Instance_onNewSoldierTypeUnlocked(Soldier* soldier);
    int level = -1;
    bool hasTemplate = false;
    bool unlocked = false;
    eng::Subscription clickListener;
    eng::Subscription newTypeListener;
};

} // namespace game
