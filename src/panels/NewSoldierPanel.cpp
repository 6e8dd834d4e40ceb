/*
 * Plays a short merge show in stages. PopulateData fades the sound out, resets the parts and
 * slides two copies of one picture to x = 0; when the second arrives, Merged runs the merge
 * callback, hides the pictures and shows the OK button and the two texts; Ok brings the sound back
 * and hands over to the caller. Awake has to record the pictures' start positions first, because
 * Merged puts them back for the next showing.
 */
#include "panels/NewSoldierPanel.h"

#include "audio/AudioManager.h"
#include "core/Const.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace game
{

namespace
{
eng::RectTransform* RectOf(eng::Graphic* graphic)
{
    return graphic != nullptr ? eng::RectTransform::Of(graphic->GetNode()) : nullptr;
}

void Show(eng::Component* part, bool shown)
{
    if (part != nullptr)
    {
        part->GetNode().SetActive(shown);
    }
}

// Fades effects and music to their set maximum or to zero over half a second. PopulateData fades
// down and Ok fades up, so each showing needs its Ok to bring the sound back.
void FadeSound(bool up)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(up ? audio->sfxMaxVol : 0.0f, 0.5f);
        audio->FadeBGMVolume(up ? audio->bgmMaxVol : 0.0f, 0.5f);
    }
}
} // namespace

void NewSoldierPanel::Awake()
{
    if (eng::RectTransform* rect = RectOf(soldier1))
    {
        soldier1StartPos = rect->anchoredPosition;
    }
    if (eng::RectTransform* rect = RectOf(soldier2))
    {
        soldier2StartPos = rect->anchoredPosition;
    }
    if (soldierIMG != nullptr)
    {
        soldierIMG->texture = soldierRenderTexture;
    }
}

void NewSoldierPanel::PopulateData(const std::string& soldierName, const std::string& gunName,
                                   std::function<void()> okButtonCallBack, const std::string& soldierSprite,
                                   std::function<void()> mergeCallBack)
{
    FadeSound(false);
    okCallback = std::move(okButtonCallBack);
    mergeCallback = std::move(mergeCallBack);
    for (eng::Image* picture : {soldier1, soldier2})
    {
        if (picture != nullptr)
        {
            picture->sprite = soldierSprite;
            picture->GetNode().SetActive(true);
        }
    }
    Show(soldierIMG, true);
    Show(okButton, false);
    Show(soldierNameText, false);
    Show(soldierGunNameText, false);
    if (headerGO != nullptr)
    {
        headerGO->SetActive(false);
    }
    okListener.Reset();
    if (okButton != nullptr)
    {
        okListener = okButton->onClick.Subscribe([this] { Ok(); });
    }
    eng::RectTransform* first = RectOf(soldier1);
    eng::RectTransform* second = RectOf(soldier2);
    if (first != nullptr)
    {
        eng::DOAnchorPosX(*first, 0.0f, MERGE_SECONDS).SetLink(&first->GetNode());
    }
    // The second picture's arrival drives Merged, so without it the show goes straight to the
    // result.
    if (second == nullptr)
    {
        Merged(soldierName, gunName);
        return;
    }
    // The names are copied because the slide ends after this call has returned, when the caller's
    // strings may be gone.
    eng::DOAnchorPosX(*second, 0.0f, MERGE_SECONDS)
        .OnComplete([this, names = std::make_shared<std::pair<std::string, std::string>>(soldierName, gunName)]
                    { Merged(names->first, names->second); })
        .SetLink(&second->GetNode());
}

void NewSoldierPanel::Merged(const std::string& soldierName, const std::string& gunName)
{
    // The callback is moved to a local and the member cleared before the call, so it runs once per
    // showing and may fill the member again.
    if (auto callback = std::move(mergeCallback))
    {
        mergeCallback = nullptr;
        callback();
    }
    Show(soldier1, false);
    Show(soldier2, false);
    if (eng::RectTransform* rect = RectOf(soldier1))
    {
        rect->anchoredPosition = soldier1StartPos;
    }
    if (eng::RectTransform* rect = RectOf(soldier2))
    {
        rect->anchoredPosition = soldier2StartPos;
    }
    Show(okButton, true);
    if (headerGO != nullptr)
    {
        headerGO->SetActive(true);
    }
    for (auto [text, value] : {std::pair{soldierNameText, &soldierName}, std::pair{soldierGunNameText, &gunName}})
    {
        if (text != nullptr)
        {
            text->GetNode().SetActive(true);
            // Typing starts from an empty text, not from the last soldier's name.
            text->text.clear();
            eng::DOText(*text, *value, TEXT_SECONDS, true, Const::SCRAMBLE_WORD).SetLink(&text->GetNode());
        }
    }
}

void NewSoldierPanel::Ok()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
    FadeSound(true);
    // The listener goes before the callback, so a second tap cannot run the close again.
    okListener.Reset();
    if (auto callback = std::move(okCallback))
    {
        okCallback = nullptr;
        callback();
    }
}

void NewSoldierPanel::OnDestroy()
{
    okListener.Reset();
}

} // namespace game
