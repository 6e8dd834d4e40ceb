#pragma once
// The game scene and everything it owns: the engine, the context handed to the managers and the
// scene's objects. A test builds one, drives it in simulated time and throws it away; nothing
// survives it.

#include "core/GameContext.h"
#include "platform/Engine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kits/Kits.h"

#include <memory>
#include <optional>
#include <string>

namespace game
{

class Game
{
public:
    // Parses the three designer tables; none with `error` naming the table and the fault.
    static std::optional<DesignerTables> LoadTables(const eng::Resources& resources, std::string* error);
    // The tables embedded in the binary (or read from options.resourceDir).
    static std::optional<DesignerTables> LoadTables(const GameOptions& options, std::string* error);

    Game(GameOptions options, DesignerTables tables, eng::EngineConfig config = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The desktop kits, built from the options (data folder, `offline`) and ticked by the engine.
    // Declared first so that they outlive the scene, whose managers still use them when torn down.
    std::unique_ptr<eng::Kits> kits;
    // The sound output, silent until the frontend hands it a device (audio->SetBackend). Outlives
    // the scene like the kits, so a scene change keeps the device open.
    std::unique_ptr<eng::AudioOutput> audio;
    eng::Engine engine;
    GameContext context;

    // Builds the first scene (the splash, unless options.skipSplash; the marketing staging scene with
    // options.marketing); its objects start on the next frame.
    void Start();
    // Replaces the scene's objects with those of the named scene ("Splash", "Game" or "Marketing").
    void LoadScene(const std::string& name);
    const std::string& SceneName() const { return sceneName; }
    void Advance(double seconds) { engine.Advance(seconds); }
    // The app leaving and coming back, and quitting, as the platform reports them.
    void SetFocus(bool focused) { engine.SetFocus(focused); }
    void Quit() { engine.Quit(); }

private:
    std::string sceneName;
};

} // namespace game
