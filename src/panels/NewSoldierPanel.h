#pragma once
// The celebration of a new soldier type: two pictures of the type below slide together (the
// merge), then the new soldier's 3D model, rendered off screen by the notification panel's camera,
// appears with its name and gun name typing in through a scramble, and an OK button closes it.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <functional>
#include <string>

namespace eng
{
class Button;
class Image;
class RawImage;
class Text;
} // namespace eng

namespace game
{

class SpinControl;

class NewSoldierPanel : public eng::Component
{
public:
    static constexpr float MERGE_SECONDS = 0.5f; // the two pictures meet, then the OK button shows
    static constexpr float TEXT_SECONDS = 0.5f;

    eng::Node* headerGO = nullptr;
    eng::Button* okButton = nullptr;
    eng::Text* soldierNameText = nullptr;
    eng::Text* soldierGunNameText = nullptr;
    eng::Image* soldier1 = nullptr;
    eng::Image* soldier2 = nullptr;
    eng::RawImage* soldierIMG = nullptr; // shows `soldierRenderTexture`
    std::string soldierRenderTexture;    // the render texture the notification panel's camera fills
    SpinControl* spinControl = nullptr;

    // Fills and starts the panel; `mergeCallBack` runs when the pictures have met, `okButtonCallBack`
    // once on OK.
    void PopulateData(const std::string& soldierName, const std::string& gunName,
                      std::function<void()> okButtonCallBack, const std::string& soldierSprite,
                      std::function<void()> mergeCallBack);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Merged(const std::string& soldierName, const std::string& gunName);
    void Ok();

    eng::Vec2 soldier1StartPos;
    eng::Vec2 soldier2StartPos;
    std::function<void()> okCallback;
    std::function<void()> mergeCallback;
    eng::Subscription okListener;
};

} // namespace game
