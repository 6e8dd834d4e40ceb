/*
 * Runs the codex window, its two tabs and the soldier preview. CodexPanelControl opens and closes
 * the window and switches tabs; CodexSoldierPanel builds one Codex entry per soldier type and
 * shows one model at a time, drawn by a camera into a render texture. A click on an entry leads to
 * ShowSoldier(level), which borrows the model from ObjectPoolManager. Closing the window raises
 * onCloseCodexEvent, on which the soldier panel gives the model back.
 */
#include "shop/Codex.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierAnimation.h"
#include "barracks/SpinControl.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "targets/TargetUnlocker.h"

namespace game
{

namespace
{
constexpr const char* RUNNING = "Running";
constexpr const char* AIMMING = "Aimming";
constexpr const char* SHOOTING = "Shooting";

void Show(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

// For a component pointer this switches the node it sits on, so the whole object appears or
// disappears and not just the component.
template <typename T> void ShowPart(T* part, bool shown)
{
    if (part != nullptr)
    {
        part->GetNode().SetActive(shown);
    }
}

// Takes a pointer to member so that callers can name a clip without holding an AudioManager; the
// clip is read only once the manager is found.
void PlaySound(eng::AudioClipPtr AudioManager::*clip)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->*clip);
    }
}

eng::Animator* AnimatorOf(eng::Node* model)
{
    return model != nullptr ? model->GetComponentInChildren<eng::Animator>() : nullptr;
}

// The old trigger is reset before the new one is set, so that a request still pending for `from`
// does not compete with `to`.
void Switch(eng::Node* model, const char* from, const char* to)
{
    if (eng::Animator* animator = AnimatorOf(model))
    {
        animator->ResetTrigger(from);
        animator->SetTrigger(to);
    }
}
} // namespace

// ---- the window ----

void CodexPanelControl::Awake()
{
    Initialize();
}

void CodexPanelControl::Initialize()
{
    if (codexPanel != nullptr)
    {
        originalCodexSize = codexPanel->sizeDelta;
    }
    ShowPart(exitButton, false);
    if (exitButton != nullptr)
    {
        exitListener = exitButton->onClick.Subscribe([this] { OnCloseCanvas(); });
    }
    Show(targetsCodexPanel, true);
    Show(soldiersCodexPanel, false);
    LightTab(targetsCodexPanelControlButton, targetCodexText, true);
    LightTab(soldiersCodexPanelControlButton, soldiersCodexText, false);
    if (soldiersCodexPanelControlButton != nullptr)
    {
        soldiersTabListener = soldiersCodexPanelControlButton->onClick.Subscribe([this] { ShowSoldiersTab(); });
    }
    if (targetsCodexPanelControlButton != nullptr)
    {
        targetsTabListener = targetsCodexPanelControlButton->onClick.Subscribe([this] { ShowTargetsTab(); });
    }
    if (GameManager* gm = GameManager::TryGet())
    {
        enviromentListener = gm->onEnviromentChangeEvent.Subscribe([this](int n) { ShowHeadersFor(n); });
    }
}

// The lit tab's button is made non-interactable, so a tap on the tab already shown does not run
// its handler again or replay the sound.
void CodexPanelControl::LightTab(eng::Button* button, eng::Text* label, bool lit)
{
    if (button != nullptr)
    {
        button->SetInteractable(!lit);
        if (auto* image = button->GetNode().GetComponent<eng::Image>())
        {
            image->sprite = lit ? litSprite : unlitSprite;
        }
    }
    if (label != nullptr)
    {
        label->color = lit ? litColor : unlitColor;
    }
}

void CodexPanelControl::ShowSoldiersTab()
{
    soldiersTab = true;
    Show(targetsCodexPanel, false);
    Show(soldiersCodexPanel, true);
    LightTab(soldiersCodexPanelControlButton, soldiersCodexText, true);
    LightTab(targetsCodexPanelControlButton, targetCodexText, false);
    // Coming back to this tab lets the model that was left aiming shoot again; with no model
    // picked yet the call does nothing.
    if (GameManager* gm = GameManager::TryGet(); gm != nullptr && gm->codexSoldierPanel != nullptr)
    {
        gm->codexSoldierPanel->ResumeSoldierShoot();
    }
    PlaySound(&AudioManager::buttonSFX);
}

void CodexPanelControl::ShowTargetsTab()
{
    soldiersTab = false;
    Show(targetsCodexPanel, true);
    Show(soldiersCodexPanel, false);
    LightTab(targetsCodexPanelControlButton, targetCodexText, true);
    LightTab(soldiersCodexPanelControlButton, soldiersCodexText, false);
    // The model is only sent back to aiming, not returned to the pool, so the same soldier is
    // still there when the player returns to the other tab.
    if (GameManager* gm = GameManager::TryGet(); gm != nullptr && gm->codexSoldierPanel != nullptr)
    {
        gm->codexSoldierPanel->StopSoldierShoot();
    }
    PlaySound(&AudioManager::buttonSFX);
}

// Pairs rows with kinds by position and stops at the shorter list: with five rows and four kinds,
// the fifth row keeps its old text. Environment 2 picks the second list and any other number the
// first. A kind with no entry in a map leaves that label unchanged.
void CodexPanelControl::ShowHeadersFor(int enviroment)
{
    const std::vector<std::string>& kinds = enviroment == 2 ? enviromentTwoKinds : enviromentOneKinds;
    for (std::size_t k = 0; k < targetRows.size() && k < kinds.size(); ++k)
    {
        TargetUnlocker* row = targetRows[k];
        auto name = targetNames.find(kinds[k]);
        auto text = targetTexts.find(kinds[k]);
        if (row->targetUnlockTargetHeader != nullptr && name != targetNames.end())
        {
            row->targetUnlockTargetHeader->text = name->second + "  +10% income";
        }
        if (row->targetUnlockTargetSub != nullptr && text != targetTexts.end())
        {
            row->targetUnlockTargetSub->text = text->second;
        }
    }
}

void CodexPanelControl::OnCodexOpenAnimation()
{
    if (open)
    {
        return;
    }
    // Set before the animation starts, so a second request while the panel is still growing is
    // ignored.
    open = true;
    const Player* player = Player::TryGet();
    // The headers are refreshed at each opening as well as on the environment event; without a
    // player, environment 1 is assumed.
    ShowHeadersFor(player != nullptr ? player->enviromentInUse : 1);
    Show(ourCanvas, true);
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(0.0f, 0.25f);
    }
    if (targetPageScrollRect != nullptr)
    {
        targetPageScrollRect->SetEnabled(true);
    }
    // The exit button appears only once the opening animation has ended. The callback captures the
    // button pointer alone and so does not read this object.
    eng::Button* exit = exitButton;
    if (codexPanel != nullptr)
    {
        Util::DoOpenPanelAnimation(*codexPanel, [exit] { ShowPart(exit, true); });
    }
    else
    {
        ShowPart(exit, true);
    }
}

void CodexPanelControl::OnCloseCanvas()
{
    if (!open)
    {
        return;
    }
    if (targetPageScrollRect != nullptr)
    {
        targetPageScrollRect->SetEnabled(false);
    }
    // Hidden at the start because `open` stays true until the closing animation ends, so the test
    // above would let a second tap through.
    ShowPart(exitButton, false);
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonBackSFX);
        audio->FadeRangeSFXPlayer(audio->sfxMaxVol, 0.5f);
    }
    // Runs after the animation, or at once without a panel. Until then `open` blocks a new
    // opening, and the listeners are told while the canvas has not yet been switched off.
    auto done = [this]
    {
        open = false;
        onCloseCodexEvent.Raise();
        Show(ourCanvas, false);
    };
    if (codexPanel != nullptr)
    {
        Util::DOClosePanelAnimation(*codexPanel, done);
    }
    else
    {
        done();
    }
}

// ---- the soldiers tab ----

void CodexSoldierPanel::Awake()
{
    Initialize();
}

void CodexSoldierPanel::Initialize()
{
    if (soldierModelIMG != nullptr)
    {
        soldierModelIMG->texture = codexRenderTexture;
    }
    isNeverOpen = false;
    ShowPart(headerText, false);
    ShowPart(subtitleText, false);
    ShowPart(detailText, false);
    ShowPart(spinController, false);
    if (control != nullptr)
    {
        closeListener = control->onCloseCodexEvent.Subscribe([this] { ReleaseSoldier(); });
    }
    // The list is built once the barracks has restored the types reached.
    if (GameManager* gm = GameManager::TryGet())
    {
        // Two steps in order: the load event first, and only then a subscription to the game start
        // that builds the list. A game start raised before loading is therefore not acted on.
        loadListener = gm->loadEssentialEvent.Subscribe(
            [this, gm]
            {
                loadListener.Reset();
                gameStartListener = gm->onGameStart.Subscribe([this] { BuildList(); });
            });
    }
}

void CodexSoldierPanel::BuildList()
{
    // Makes the build a one-time step; a later game start would otherwise append a second set of
    // entries.
    gameStartListener.Reset();
    const ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    if (pools == nullptr || !entryTemplate || codexScrollRect == nullptr)
    {
        return;
    }
    for (std::size_t level = 0; level < pools->soldierPrefabs.size(); ++level)
    {
        Codex& entry = entryTemplate(codexScrollRect->GetNode());
        // The owner is set before the entry is filled, because filling it subscribes the click
        // that calls back into this panel.
        entry.panel = this;
        entry.PopulateData(static_cast<int>(level));
        entries.push_back(&entry);
    }
}

// Swaps the previewed model for the one of `level`, which counts from 0. The steps are tied
// together by `newSoldierGO` and `oldLevel`, which must change as a pair, since the model goes
// back to the pool under the level it was taken for.
void CodexSoldierPanel::ShowSoldier(int level)
{
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    if (pools == nullptr)
    {
        return;
    }
    ShowPart(headerText, true);
    ShowPart(subtitleText, true);
    ShowPart(detailText, true);
    if (renderTextureCamera != nullptr)
    {
        if (auto* camera = renderTextureCamera->GetComponent<eng::Camera>())
        {
            // Texture and field of view are set before the camera's node is switched on, so it
            // does not start with other settings.
            camera->targetTexture = codexRenderTexture;
            camera->fieldOfView = FIELD_OF_VIEW;
        }
        renderTextureCamera->SetActive(true);
    }
    // The one model shown goes back before the next is taken.
    if (newSoldierGO != nullptr)
    {
        pools->Pool3DSoldier(oldLevel, *newSoldierGO);
        newSoldierGO = nullptr;
    }
    eng::Node* model = pools->Spawn3DSoldier(level);
    // `newSoldierGO` is already null here, so a failed spawn leaves no pointer to the model that
    // went back to the pool.
    if (model == nullptr)
    {
        return;
    }
    newSoldierGO = model;
    oldLevel = level;
    model->localRotation = eng::Quat::Euler({0.0f, -45.0f, 0.0f});
    Switch(model, RUNNING, AIMMING);
    PlaySound(&AudioManager::buttonSFX);
    // The earlier wait must be stopped: the pool may hand out the same model again, and the
    // pointer test in AimThenShoot would then pass for the old timer and start the shooting too
    // soon.
    if (aimRoutine.Valid())
    {
        StopRoutine(aimRoutine);
    }
    aimRoutine = StartRoutine(AimThenShoot(model));
    if (spinController != nullptr)
    {
        spinController->GetNode().SetActive(true);
        spinController->objectControlling = model;
    }
    if (soldierPosForCamera != nullptr)
    {
        model->SetParent(*soldierPosForCamera);
    }
    // Comes after SetParent because the position is relative to the parent: zero puts the model
    // exactly on the camera's spot.
    model->localPosition = eng::Vec3::Zero();
    model->SetActive(true);

    std::string gunName;
    std::string soldierName;
    // The names come from the model itself; without this component both stay empty and the labels
    // are animated to an empty text.
    if (auto* gun = model->GetComponentInChildren<SoldierAnimation>(true))
    {
        gunName = gun->gunName;
        soldierName = gun->soldierName;
    }
    for (auto [text, value] : {std::pair{headerText, gunName}, std::pair{subtitleText, soldierName}})
    {
        if (text != nullptr)
        {
            // A text animation still running from the previous pick is ended first; otherwise two
            // of them would write to the same label.
            eng::DOKill(text->GetNode());
            text->text.clear();
            eng::DOText(*text, value, NAME_SECONDS, true, Const::SCRAMBLE_WORD).SetLink(&text->GetNode());
        }
    }
    if (detailText != nullptr)
    {
        const auto index = static_cast<std::size_t>(level);
        // A level past the end of the list clears the label, so the previous soldier's text does
        // not stay: with 10 texts, level 9 shows the last and level 10 shows nothing.
        detailText->text = index < soldierTexts.size() ? soldierTexts[index] : std::string();
    }
}

eng::Routine CodexSoldierPanel::AimThenShoot(eng::Node* model)
{
    co_await eng::WaitSeconds(AIM_SECONDS);
    // During the wait the model may have been returned or replaced. The pointer is compared before
    // it is used, so a model no longer on show is left alone.
    if (model == newSoldierGO)
    {
        Switch(model, AIMMING, SHOOTING);
    }
    // Clears the handle, so the next ShowSoldier does not try to stop a routine that has finished.
    aimRoutine = {};
}

void CodexSoldierPanel::StopSoldierShoot()
{
    if (newSoldierGO != nullptr)
    {
        Switch(newSoldierGO, SHOOTING, AIMMING);
    }
}

void CodexSoldierPanel::ResumeSoldierShoot()
{
    if (newSoldierGO != nullptr)
    {
        Switch(newSoldierGO, AIMMING, SHOOTING);
    }
}

// Hides the model but keeps it borrowed, unlike ReleaseSoldier. The trigger is sent before the
// node is switched off, and the overload of ShowSoldier without a level does the reverse, so both
// send it while the node is on.
void CodexSoldierPanel::HideSoldier()
{
    if (newSoldierGO != nullptr)
    {
        StopSoldierShoot();
        newSoldierGO->SetActive(false);
    }
}

void CodexSoldierPanel::ShowSoldier()
{
    if (newSoldierGO != nullptr)
    {
        newSoldierGO->SetActive(true);
        ResumeSoldierShoot();
    }
}

void CodexSoldierPanel::ReleaseSoldier()
{
    if (newSoldierGO != nullptr && ObjectPoolManager::TryGet() != nullptr)
    {
        ObjectPoolManager::TryGet()->Pool3DSoldier(oldLevel, *newSoldierGO);
    }
    // Cleared even when no pool is left to take the model. A pending AimThenShoot then finds no
    // match and does nothing.
    newSoldierGO = nullptr;
    if (spinController != nullptr)
    {
        // The spin control must let go of the model too, or it would keep a pointer to one that is
        // back in the pool.
        spinController->objectControlling = nullptr;
        spinController->GetNode().SetActive(false);
    }
    Show(renderTextureCamera, false);
    ShowPart(headerText, false);
    ShowPart(subtitleText, false);
    ShowPart(detailText, false);
}

// ---- an entry ----

void Codex::PopulateData(int soldierLevel)
{
    level = soldierLevel;
    if (codexButton != nullptr)
    {
        clickListener = codexButton->onClick.Subscribe([this] { OpenCodex(); });
    }
    Barracks* barracks = Barracks::TryGet();
    if (barracks != nullptr)
    {
        newTypeListener =
            barracks->onNewSoldierTypeUnlocked.Subscribe([this](Soldier* s) { Instance_onNewSoldierTypeUnlocked(s); });
    }
    const ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    const auto index = static_cast<std::size_t>(level);
    // True only for a level within the list whose slot is filled. An entry is still created for an
    // empty slot, but its clicks and unlock events end in a logged error.
    hasTemplate = pools != nullptr && index < pools->soldierPrefabs.size() && pools->soldierPrefabs[index];
    if (codexIMG != nullptr && pools != nullptr && index < pools->soldierSprites.size())
    {
        codexIMG->sprite = pools->soldierSprites[index];
    }
    // Used as a count of unlocked types: a value of 3 opens levels 0, 1 and 2. Without a barracks,
    // 1 leaves only the first entry open.
    const int reached = barracks != nullptr ? barracks->newSoldierIndex : 1;
    if (codexButton != nullptr)
    {
        codexButton->SetInteractable(level < reached);
    }
    for (eng::Text* text : {codexLevelText, soldierUnlockedText})
    {
        if (text != nullptr)
        {
            // Levels count from 0 inside and from 1 on screen, so level 4 is shown as 5.
            text->text = std::to_string(level + 1);
        }
    }
    if (soldierUnlockedColor != nullptr && barracks != nullptr && index < barracks->soldierColor.size())
    {
        soldierUnlockedColor->color = barracks->soldierColor[index];
    }
    if (level < reached)
    {
        Unlock();
    }
    else
    {
        Show(unlockedDecoration, false);
        if (codexIMG != nullptr)
        {
            // The black tint turns the sprite into a silhouette until Unlock sets it back to
            // white.
            codexIMG->color = eng::Color::Black();
        }
    }
}

// Only sets fixed states, so it can run again on an entry that is already open, as happens when
// later types are unlocked.
void Codex::Unlock()
{
    unlocked = true;
    Show(codexSoldierLevelIMG, false);
    if (codexButton != nullptr)
    {
        codexButton->SetInteractable(true);
    }
    Show(unlockedDecoration, true);
    if (codexIMG != nullptr)
    {
        codexIMG->color = eng::Color::White();
    }
}

void Codex::Instance_onNewSoldierTypeUnlocked(Soldier* soldier)
{
    if (!hasTemplate)
    {
        LogError("Codex number " + std::to_string(level + 1) + " soldier is null");
        return;
    }
    // A soldier of a higher level opens this entry as well, so skipped types do not stay locked:
    // the entry for level 3 ignores a level 2 soldier but opens for level 3 or 5.
    if (soldier == nullptr || soldier->SoldierLevel() < level)
    {
        return;
    }
    Unlock();
}

void Codex::OpenCodex()
{
    if (!hasTemplate)
    {
        LogError("Codex number " + std::to_string(level + 1) + " soldier is null");
        return;
    }
    // The entry passes on only its level; taking the model and returning the previous one are left
    // to the panel, which all entries share.
    if (panel != nullptr)
    {
        panel->ShowSoldier(level);
    }
}

} // namespace game
