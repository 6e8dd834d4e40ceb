#pragma once
// Asks for confirmation when a soldier is dropped on the trash can: yes deletes it, no sends it
// back where it came from. Each confirmation wires both buttons for its own soldier only.

#include "platform/Event.h"
#include "platform/Node.h"

namespace eng
{
class Button;
class RectTransform;
} // namespace eng

namespace game
{

class Soldier;

class DeletePanel : public eng::Component
{
public:
    eng::Button* noButton = nullptr;
    eng::Button* yesButton = nullptr;
    eng::Node* mainDeletePanel = nullptr;          // the object shown while the question is asked
    eng::RectTransform* myRectTransform = nullptr; // taken from this object when it is created

    // Asks about this soldier. A question still open for another soldier is answered "no" first,
    // so that soldier is not left hanging over the trash.
    void DoDelete(Soldier* soldier);
    // Hides the panel and removes the listeners of both buttons.
    void ResetPanel();
    Soldier* PendingSoldier() const { return pendingSoldier; }

protected:
    void Awake() override;

private:
    void Answer(bool yes);
    static void SendBack(Soldier& soldier);
    void RemoveListeners();

    Soldier* pendingSoldier = nullptr;
    eng::Subscription noListener;
    eng::Subscription yesListener;
};

} // namespace game
