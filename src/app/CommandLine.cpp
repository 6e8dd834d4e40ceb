/*
 * Turns the program's arguments into a CommandLine, or into one message saying what is wrong, and
 * holds the help text. ParseCommandLine walks the arguments once from left to right and checks
 * each value as it meets it, with number readers that refuse a text they cannot use whole. Rules
 * between options are checked only after the walk, so the order in which the options are given
 * does not matter to them. The first fault ends the work, and the half-filled CommandLine is
 * dropped. Nothing is printed or run here: help and version are only noted for the caller.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace app
{

namespace
{
// Takes the text only when strtod uses all of it: "2.5" and "1e3" pass, "5s" stops at the 's' and
// fails, and an empty text leaves end at its start and fails. strtod also reads "inf" and "nan",
// which isfinite turns away. Zero passes, so a caller that needs more than zero must check that
// itself. On failure out keeps its value.
bool ParseSeconds(const char* text, double& out)
{
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a value left by an earlier call
    // would make a good number fail.
    errno = 0;
    double v = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < 0.0)
    {
        return false;
    }
    out = v;
    return true;
}

bool ParseCount(const char* text, std::uint64_t& out)
{
    // strtoull would let these through: it reads an empty text as 0 with end on the terminator,
    // and it wraps a negative number, so "-1" would become 18446744073709551615.
    if (*text == '\0' || *text == '-' || *text == '+')
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    // A number too large for 64 bits sets errno, and "12a" leaves end on the 'a'; both are
    // refused.
    if (errno != 0 || *end != '\0')
    {
        return false;
    }
    out = v;
    return true;
}
// Splits at the first small 'x': "540x960" gives "540" and "960". In "540x960x2" the right part is
// "960x2", which ParseCount refuses. Width and height are written only once both halves have
// passed, so a failure leaves them as they were.
bool ParseWindowSize(const char* text, int& width, int& height)
{
    const char* x = std::strchr(text, 'x');
    if (x == nullptr)
    {
        return false;
    }
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    // ParseCount needs a terminated text, and the left half runs on into the 'x', so it is copied
    // out; the right half already ends where the argument does.
    std::string left(text, static_cast<std::size_t>(x - text));
    // The limits, 64 to 8192 inclusive, are tested on the 64-bit numbers, so the casts to int
    // below cannot lose anything.
    if (!ParseCount(left.c_str(), w) || !ParseCount(x + 1, h) || w < 64 || h < 64 || w > 8192 || h > 8192)
    {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
} // namespace

// This text is kept by hand and the parser does not read it: an option added, renamed or given
// another default must be changed here as well. The pieces are joined into one literal, so each
// line needs its own line break.
std::string Usage()
{
    return "usage: rangemerge [options]\n"
           "  --headless                  run without a window, in fixed 1/60 s frames\n"
           "  --seconds S                 run S seconds of game time, then quit (the save is written)\n"
           "  --frames N                  run N frames, then quit\n"
           "  --data-dir DIR              where the save lives (default $XDG_DATA_HOME/rangemerge,\n"
           "                              else ~/.local/share/rangemerge)\n"
           "  --data DIR                  read the designer tables from DIR instead of the built-in ones\n"
           "  --debug                     development mode: test controls, much gold, no saving, no tutorial\n"
           "  --dev-keys                  development keys: A gold, P level up, Z/X events, L deletes the save\n"
           "  --seed N                    seed of the random numbers (default: from the clock)\n"
           "  --offline                   the device reports no internet connection\n"
           "  --now YYYY-MM-DDTHH:MM:SS   start the local clock there; it advances with the frames\n"
           "  --screenshot FILE           write a PNG of the last frame when the run ends (window only)\n"
           "  --mute                      open no sound device\n"
           "  --splash, --no-splash       open on the splash scene or not (default: a window run does\n"
           "                              unless it plays a script, a bot or a recording, whose times\n"
           "                              count from the game's start; a headless run does not)\n"
           "  --font FILE                 the TrueType font of the texts (default DejaVu Sans)\n"
           "  --window WxH                the window size (default 540x960)\n"
           "  --script FILE               play the timed inputs of FILE (JSON lines), then run --seconds\n"
           "                              or --frames more\n"
           "  --record FILE               write the play in the window (or a bot's) to FILE in the\n"
           "                              --script format\n"
           "  --bot greedy|casual|idle    a bot plays through the screen for --seconds or --frames\n"
           "  --report FILE               write a JSON summary (gold, levels, milestones) at the end\n"
           "  --export-save FILE          copy the save to FILE, then exit\n"
           "  --import-save FILE          check the save in FILE and make it the save, then exit; the\n"
           "                              save it replaces is kept as PlayerSave.1\n"
           "  --marketing                 the marketing staging scene: Q, W, E play the three shots, R\n"
           "                              stops them; nothing is saved\n"
           "  --screenshot-every S DIR    with --marketing in the window: write a numbered PNG of the\n"
           "                              screen every S seconds of game time into DIR (F9 pauses)\n"
           "  --help                      this text\n"
           "  --version                   the version\n";
}

// The result holds either a CommandLine and an empty message, or no CommandLine and the message.
// Reading starts after argv[0]. An option given twice is no error: the later one overwrites, so
// "--seed 1 --seed 2" runs with 2.
ParseResult ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine cl;
    // The last option seen that a save transfer does not take, kept to be named in the message at
    // the end.
    std::string runFlag;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (int i = 1; i < argc; ++i)
    {
        std::string flag = argv[i];
        // Must list every option whose branch below reads value. One left out would reach its
        // branch with value null, and most of those branches read through it at once.
        // "--screenshot-every" is absent because it takes two values and fetches them itself.
        bool takesValue = flag == "--seconds" || flag == "--frames" || flag == "--data-dir" || flag == "--data" ||
                          flag == "--seed" || flag == "--now" || flag == "--screenshot" || flag == "--font" ||
                          flag == "--window" || flag == "--script" || flag == "--record" || flag == "--bot" ||
                          flag == "--report" || flag == "--export-save" || flag == "--import-save";
        if (flag != "--data-dir" && flag != "--data" && flag != "--export-save" && flag != "--import-save")
        {
            runFlag = flag; // a flag of a run, which a save transfer does not make
        }
        const char* value = nullptr;
        if (takesValue)
        {
            if (i + 1 >= argc)
            {
                return fail(flag + " needs a value");
            }
            // Moving i on keeps the loop from reading the value as an option. The value is taken
            // as it stands, dashes or not: in "--seed --mute" it is "--mute", which then fails as
            // a number.
            value = argv[++i];
        }
        if (flag == "--headless")
        {
            cl.headless = true;
        }
        else if (flag == "--screenshot-every")
        {
            if (i + 2 >= argc)
            {
                return fail("--screenshot-every needs a number of seconds and a folder");
            }
            const char* every = argv[++i];
            const char* folder = argv[++i];
            double s = 0.0;
            // ParseSeconds lets 0 through, but here 0 must be refused: the checks after the loop
            // take a screenshotEvery above 0 to mean that the option was given. The message spells
            // out the upper limit, so it has to change along with the constant.
            if (!ParseSeconds(every, s) || s <= 0.0 || s > MAX_CAPTURE_SECONDS)
            {
                return fail(std::string("--screenshot-every takes seconds above 0 and at most 3600, not '") + every +
                            "'");
            }
            if (*folder == '\0')
            {
                return fail("--screenshot-every takes a folder after the seconds");
            }
            cl.screenshotEvery = s;
            cl.captureDir = folder;
        }
        else if (flag == "--marketing")
        {
            cl.marketing = true;
        }
        else if (flag == "--debug")
        {
            cl.debug = true;
        }
        else if (flag == "--dev-keys")
        {
            cl.devKeys = true;
        }
        else if (flag == "--offline")
        {
            cl.offline = true;
        }
        else if (flag == "--splash" || flag == "--no-splash")
        {
            cl.splash = flag == "--splash";
        }
        else if (flag == "--mute")
        {
            cl.mute = true;
        }
        else if (flag == "--screenshot" || flag == "--font")
        {
            if (*value == '\0')
            {
                return fail(flag + " takes a file");
            }
            (flag == "--screenshot" ? cl.screenshot : cl.fontPath) = value;
        }
        else if (flag == "--script" || flag == "--record" || flag == "--report")
        {
            // An empty name is refused because the later checks read an empty script or record as
            // "not given".
            if (*value == '\0')
            {
                return fail(flag + " takes a file");
            }
            (flag == "--script" ? cl.script : flag == "--record" ? cl.record : cl.report) = value;
        }
        else if (flag == "--export-save" || flag == "--import-save")
        {
            if (*value == '\0')
            {
                return fail(flag + " takes a file");
            }
            (flag == "--export-save" ? cl.exportSave : cl.importSave) = value;
        }
        else if (flag == "--bot")
        {
            // Stored before it is checked, so that the comparisons are between strings and not
            // between pointers. A wrong name does no harm there, since the failure returns without
            // cl.
            cl.bot = value;
            if (cl.bot != "greedy" && cl.bot != "casual" && cl.bot != "idle")
            {
                return fail(std::string("--bot takes greedy, casual or idle, not '") + value + "'");
            }
        }
        else if (flag == "--window")
        {
            if (!ParseWindowSize(value, cl.windowWidth, cl.windowHeight))
            {
                return fail(std::string("--window takes WIDTHxHEIGHT, for example 540x960, not '") + value + "'");
            }
        }
        else if (flag == "--help" || flag == "-h")
        {
            cl.help = true;
        }
        else if (flag == "--version")
        {
            cl.version = true;
        }
        else if (flag == "--seconds")
        {
            double s = 0.0;
            if (!ParseSeconds(value, s))
            {
                return fail(std::string("--seconds takes a number of seconds, not '") + value + "'");
            }
            if (s > MAX_RUN_SECONDS)
            {
                // Beyond this the frame count of the run would not even fit its counter.
                return fail(std::string("--seconds takes at most 1e9 seconds (about 31 years of game time), not '") +
                            value + "'");
            }
            cl.seconds = s;
        }
        else if (flag == "--frames" || flag == "--seed")
        {
            std::uint64_t n = 0;
            if (!ParseCount(value, n))
            {
                return fail(flag + " takes a whole number, not '" + value + "'");
            }
            (flag == "--frames" ? cl.frames : cl.seed) = n;
        }
        else if (flag == "--data-dir" || flag == "--data")
        {
            if (*value == '\0')
            {
                return fail(flag + " takes a folder");
            }
            (flag == "--data-dir" ? cl.dataDir : cl.resourceDir) = value;
        }
        else if (flag == "--now")
        {
            cl.now = eng::DateTime::ParseIso(value);
            if (!cl.now)
            {
                return fail(std::string("--now takes YYYY-MM-DDTHH:MM:SS, not '") + value + "'");
            }
        }
        else
        {
            // Plain words end here too, as no argument is taken without an option before it.
            return fail("unknown option '" + flag + "'");
        }
    }
    // From here on options are checked against each other. When several rules are broken, the
    // first test in this order gives the message.
    if (cl.headless && !cl.screenshot.empty())
    {
        return fail("--screenshot needs the window (drop --headless)");
    }
    if (!cl.script.empty() && !cl.bot.empty())
    {
        return fail("--script and --bot cannot be combined");
    }
    // Without a window there is no one to play, so a recording needs a bot or a script:
    // "--headless --record a --bot idle" passes, the same without the bot fails.
    if (cl.headless && !cl.record.empty() && cl.bot.empty() && cl.script.empty())
    {
        return fail("--record records play in the window, or a bot's or a script's play (drop --headless)");
    }
    if (cl.screenshotEvery > 0.0 && !cl.marketing)
    {
        return fail("--screenshot-every captures the marketing scene: add --marketing");
    }
    if (cl.screenshotEvery > 0.0 && cl.headless)
    {
        return fail("--screenshot-every needs the window (drop --headless)");
    }
    if (cl.marketing && !cl.bot.empty())
    {
        return fail("--marketing stages shots for the camera; a bot plays the game: drop --bot");
    }
    if (cl.seconds && cl.frames)
    {
        return fail("--seconds and --frames cannot be combined");
    }
    if (!cl.exportSave.empty() && !cl.importSave.empty())
    {
        return fail("--export-save and --import-save cannot be combined");
    }
    // Help and version set runFlag like any other option, so they are let off here. "--export-save
    // a --mute --seed 3" fails and names "--seed", the last one seen. The check above has already
    // ruled out both transfers at once, so the message names the one that was given.
    if ((!cl.exportSave.empty() || !cl.importSave.empty()) && !runFlag.empty() && !cl.help && !cl.version)
    {
        return fail((cl.exportSave.empty() ? "--import-save" : "--export-save") +
                    std::string(" runs no game: it takes only --data-dir and --data, not ") + runFlag);
    }
    return ParseResult{cl, {}};
}

} // namespace app
