/*
 * Builds and drives the windowed game. Start loads the tables, opens the window, constructs the
 * game to fit it, connects sound, overlay and range drawing, and only then starts the game. The
 * caller then repeats Frame, which pumps events, steps the engine and draws, until Closed reports
 * true or Frame reports a failed input source. The window's hooks hold pointers into the session
 * and the range renderer, so teardown follows a fixed order.
 */
#include "app/WindowSession.h"

#include "app/Runner.h"
#include "barracks/SoldierStand.h"
#include "content/SoundBank.h"
#include "economy/Player.h"
#include "platform/sdl/RangeRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "tools/MarketingManager.h"

#include <cstdio>

namespace app
{

std::unique_ptr<WindowSession> WindowSession::Start(const CommandLine& cl, std::FILE* err, int& exitCode,
                                                    bool hiddenWindow, std::shared_ptr<eng::LocalClock> clock)
{
    if (!cl.mute)
    {
        // The sounds render on a worker while the window opens and the scene builds.
        content::SoundBank::Shared().RenderInBackground();
    }
    game::GameOptions options = OptionsFrom(cl, err);
    options.desktopNotifications = true;
    // A player opening the game sees its splash; played or recorded input is timed from the game's
    // start, as a headless replay plays it.
    options.skipSplash = !cl.splash.value_or(cl.script.empty() && cl.bot.empty() && cl.record.empty());
    std::string error;
    // Tables load before the window opens, so a broken installation is reported without a window
    // flashing up.
    auto tables = game::Game::LoadTables(options, &error);
    if (!tables)
    {
        std::fprintf(err, "rangemerge: broken installation: %s\n", error.c_str());
        exitCode = EXIT_BROKEN_INSTALLATION;
        return nullptr;
    }
    eng::WindowConfig config;
    config.width = cl.windowWidth;
    config.height = cl.windowHeight;
    config.fontPath = cl.fontPath;
    config.hidden = hiddenWindow;
    // The constructor is private, so std::make_unique cannot reach it. An early return below
    // destroys a session that has no window or game yet, which the destructor allows for.
    std::unique_ptr<WindowSession> session(new WindowSession());
    session->window = eng::SdlWindow::Open(config, &error);
    if (!session->window)
    {
        std::fprintf(err, "rangemerge: %s; run with --headless to play without a window\n", error.c_str());
        exitCode = EXIT_BROKEN_INSTALLATION;
        return nullptr;
    }
    eng::EngineConfig engineConfig;
    // The canvas size exists only once the window is open, so the window has to come before the
    // game.
    engineConfig.screenSize = session->window->CanvasSize();
    // A clock passed by the caller wins over --now; with neither, the engine config keeps its
    // default.
    if (clock)
    {
        engineConfig.clock = std::move(clock);
    }
    else if (cl.now)
    {
        engineConfig.clock = std::make_shared<eng::ManualClock>(*cl.now, true);
    }
    // The options and tables are moved into the game here and must not be read afterwards.
    session->gamePtr = std::make_unique<game::Game>(std::move(options), std::move(*tables), engineConfig);
    // No sound device (a server, CI) is fine: the game plays on silently.
    const bool audible = !cl.mute && session->gamePtr->audio->SetBackend(std::make_unique<eng::SdlAudioBackend>());
    session->gamePtr->audio->SetHeard(audible);
    // The raw pointer stays valid when the unique_ptr is handed to the caller, because the session
    // itself never moves on the heap.
    session->window->Overlay().lines = [s = session.get()] { return s->OverlayLines(); };
    auto range = std::make_shared<eng::RangeRenderer>();
    range->onTexture = [w = session->window.get()](const std::string& name, SDL_Texture* texture)
    { w->Ui().SetTexture(name, texture); };
    // This lambda's shared_ptr keeps the range renderer alive after Start returns; the Ui gets
    // only a raw pointer to it.
    session->window->drawRange = [range](SDL_Renderer* renderer, eng::Engine& engine, SDL_Rect viewport)
    { range->Draw(renderer, engine, viewport); };
    session->window->Ui().SetWorld(range.get());
    session->gamePtr->Start();
    exitCode = EXIT_OK;
    return session;
}

WindowSession::~WindowSession()
{
    // The game (and its sound output) goes before the window's SDL subsystems, the range's render
    // textures before the renderer.
    gamePtr.reset();
    if (window)
    {
        // The Ui drops its raw pointer first, since clearing drawRange releases the last reference
        // taken in Start and may destroy the range renderer.
        window->Ui().SetWorld(nullptr);
        window->drawRange = nullptr;
    }
}

bool WindowSession::Audible() const
{
    return gamePtr->audio->Audible();
}

bool WindowSession::Frame(float seconds, RunInput* input, std::FILE* err, bool draw)
{
    window->PumpEvents(gamePtr->engine);
    // A close request is not a failure: the frame is skipped with true, and the caller's loop ends
    // through Closed.
    if (window->CloseRequested())
    {
        return true;
    }
    // On false the engine has not been stepped and nothing is drawn, so the failed input never
    // reaches a game frame.
    if (input != nullptr && !input->BeforeFrame(gamePtr->engine, err))
    {
        return false;
    }
    gamePtr->engine.Frame(seconds);
    if (input != nullptr)
    {
        input->AfterFrame(gamePtr->engine);
    }
    // Counted even when the picture is skipped, so the overlay's record covers stepped frames, not
    // just drawn ones.
    window->Overlay().RecordFrame(seconds);
    if (draw && !window->Minimized())
    {
        window->Draw(gamePtr->engine);
        window->Present();
    }
    return true;
}

bool WindowSession::Closed() const
{
    return quit || window->CloseRequested() || gamePtr->engine.QuitRequested();
}

bool WindowSession::Screenshot(const std::string& path, std::string* error)
{
    // The picture is saved between Draw and Present because SDL does not guarantee the back
    // buffer's contents after a present. A failed save still presents the frame.
    window->Draw(gamePtr->engine);
    bool saved = window->SaveScreenshot(path, error);
    window->Present();
    return saved;
}

void WindowSession::Quit()
{
    // The game's quit path is skipped if the engine has already been asked to quit, and the flag
    // makes repeated calls do nothing. Closed reports true from here on.
    if (!quit && !gamePtr->engine.QuitRequested())
    {
        gamePtr->Quit();
    }
    quit = true;
}

std::vector<std::string> WindowSession::OverlayLines()
{
    // While a marketing manager exists its shot replaces the gold figures; if several flags are
    // set, the first in the order one, two, three is shown.
    if (const game::MarketingManager* staging = game::MarketingManager::TryGet())
    {
        const char* shot = staging->videoOne   ? "one (Q)"
                           : staging->videoTwo ? "two (W)"
                           : staging->isVideo3 ? "three (E)"
                                               : "none";
        return {std::string("marketing shot: ") + shot, "Q W E: shots, R: stop"};
    }
    const game::Player* player = game::Player::TryGet();
    if (player == nullptr)
    {
        return {"(no player yet)"};
    }
    // The range's income rate with the boosts now in force: a change of the balance would count
    // purchases as negative income and away gold as a spike.
    const game::SoldierStand* stand = game::SoldierStand::TryGet();
    const float rate = stand != nullptr ? stand->TrainingIncomeRate(player->adBoostedTimeScaleMultiplyer) : 0.0f;
    char line[3][96];
    // snprintf cuts a figure that would overrun its 96-byte line, leaving 95 characters and the
    // terminator.
    std::snprintf(line[0], sizeof line[0], "gold %.0f", static_cast<double>(player->PlayerCurrency()));
    std::snprintf(line[1], sizeof line[1], "level %d", player->PlayerCurrentStats().playerlevel);
    std::snprintf(line[2], sizeof line[2], "gold per second %.1f", static_cast<double>(rate));
    return {line[0], line[1], line[2]};
}

} // namespace app
