// What a tween writes at a given point: interpolation, punch, shake, jump, paths and text.
#include "platform/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng
{
namespace
{

// How many of a TweenValue's floats a kind uses. The per-component loops run to this count, so a
// kind that falls to the default gives 0 and they do nothing.
int Dims(ValueKind kind)
{
    switch (kind)
    {
    case ValueKind::Float:
        return 1;
    case ValueKind::Vec2:
        return 2;
    case ValueKind::Vec3:
    case ValueKind::Euler:
        return 3;
    case ValueKind::Color:
    case ValueKind::Quat:
        return 4;
    default:
        return 0;
    }
}

Vec3 V3(const TweenValue& v)
{
    return {v.v[0], v.v[1], v.v[2]};
}

// `base` supplies everything beyond the first three floats. Punch and shake pass the start value,
// so its remaining fields come through unchanged.
TweenValue Pack3(Vec3 p, TweenValue base = {})
{
    base.v[0] = p.x;
    base.v[1] = p.y;
    base.v[2] = p.z;
    return base;
}

Quat Q(const TweenValue& v)
{
    return {v.v[0], v.v[1], v.v[2], v.v[3]};
}

// Brings an angle difference into [-180, 180] so that a turn goes the shorter way: 350 becomes -10
// and -270 becomes 90. fmod keeps the sign of its input, hence a branch for each side.
float WrapDegrees(float d)
{
    d = std::fmod(d, 360.0f);
    if (d > 180.0f)
    {
        d -= 360.0f;
    }
    else if (d < -180.0f)
    {
        d += 360.0f;
    }
    return d;
}

// Expects unit quaternions. q and -q are the same rotation, so the absolute dot product gives the
// smaller angle, and the min keeps rounding above 1 from making acos return NaN.
float AngleBetween(Quat a, Quat b)
{
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(dot, 1.0f)) * RAD2DEG;
}

// A reproducible number in [0, 1) for (seed, n).
float Hash01(std::uint32_t seed, std::uint32_t n)
{
    std::uint32_t x = seed ^ (n * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the largest result stays just below 1 instead of rounding up
    // to it.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

// Even over the sphere: a uniform height z, then a uniform angle round the axis. Each n uses hash
// numbers 2n and 2n + 1, so neighbouring directions share none.
Vec3 RandomUnit(std::uint32_t seed, std::uint32_t n)
{
    float z = Hash01(seed, 2 * n) * 2.0f - 1.0f;
    float a = Hash01(seed, 2 * n + 1) * 2.0f * PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// param0 counts steps per second: 10 over 0.5 seconds gives 5. Two is the least that works,
// because the last step returns to rest and a single step would never leave it.
int Iterations(const TweenSlot& s)
{
    return std::max(2, static_cast<int>(s.param0 * s.duration));
}

// Punch: swings of growing length that alternate sides, shrink evenly and end at rest.
Vec3 PunchOffset(const TweenSlot& s, float t)
{
    const int n = Iterations(s);
    Vec3 punch = V3(s.end);
    float strength = punch.Magnitude();
    float decay = strength / static_cast<float>(n);
    auto waypoint = [&](int i) -> Vec3
    {
        // Both the point before the first swing and the last one are zero, so a punch starts and
        // ends exactly on the start value.
        if (i < 0 || i >= n - 1)
        {
            return {};
        }
        if (i == 0)
        {
            return punch;
        }
        // With n = 4, strength 8 and param1 = 0.5, the decay is 2 and the waypoints lie at 8, -3,
        // 4 and 0 along the punch. param1 scales only the swings to the opposite side.
        float size = strength - decay * static_cast<float>(i);
        Vec3 dir = punch.Normalized();
        return i % 2 == 1 ? dir * -(size * s.param1) : dir * size;
    };
    // Swing i lasts (i + 1) parts of n (n + 1) / 2.
    float x = t * static_cast<float>(n * (n + 1)) * 0.5f;
    int i = 0;
    // Swing i begins at i (i + 1) / 2 parts. With n = 4 there are 10 parts, so t = 0.5 gives x =
    // 5, which falls in swing 2 (parts 3 to 6), two thirds of the way through. The bound on i
    // keeps t = 1 in the last swing.
    while (i < n - 1 && static_cast<float>((i + 1) * (i + 2)) * 0.5f <= x)
    {
        ++i;
    }
    float local = (x - static_cast<float>(i * (i + 1)) * 0.5f) / static_cast<float>(i + 1);
    return Lerp(waypoint(i - 1), waypoint(i), s.Eased(Clamp01(local)));
}

// Shake: equal steps to random points, each turned away from the last by up to `randomness`.
Vec3 ShakeOffset(const TweenSlot& s, float t)
{
    const int n = Iterations(s);
    float x = Clamp01(t) * static_cast<float>(n);
    // At t = 1, x equals n; the min keeps that in the last step with local = 1 rather than opening
    // one step too many.
    int i = std::min(static_cast<int>(x), n - 1);
    float local = x - static_cast<float>(i);
    Vec3 strength = V3(s.end);
    Vec3 dir = RandomUnit(s.seed, 0);
    Vec3 from{};
    Vec3 to{};
    // Each direction depends on the one before, so the walk is replayed from step 0 on every call.
    // Nothing is stored between calls, and the same seed and t give the same offset, also when
    // playing backwards.
    for (int k = 0; k <= i; ++k)
    {
        if (k > 0)
        {
            Vec3 back = -dir;
            Vec3 r = RandomUnit(s.seed, static_cast<std::uint32_t>(k));
            // Removing the part of r along `back` leaves a vector at right angles to it. Turning
            // from `back` towards that side by up to param1 degrees either way gives the next
            // direction; with param1 = 0 the shake just reverses.
            Vec3 side = (r - back * Dot(r, back)).Normalized();
            float angle =
                (Hash01(s.seed ^ 0x5bd1e995u, static_cast<std::uint32_t>(k)) * 2.0f - 1.0f) * s.param1 * DEG2RAD;
            dir = side.SqrMagnitude() > 0.0f ? (back * std::cos(angle) + side * std::sin(angle)).Normalized() : back;
        }
        // With fading on and n = 4 the steps have sizes 1, 0.75 and 0.5. The last target is zero
        // with or without fading, so the shake ends at rest.
        float fade = s.param2 > 0.0f ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
        from = to;
        to = k == n - 1 ? Vec3{} : Vec3{dir.x * strength.x, dir.y * strength.y, dir.z * strength.z} * fade;
    }
    return Lerp(from, to, s.Eased(local));
}

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// A point of the path at `param` segments from its start.
Vec3 PathPoint(const TweenExtra& x, const PathSettings& settings, float param)
{
    const auto& p = x.points;
    const int segments = static_cast<int>(p.size()) - 1;
    if (segments <= 0)
    {
        return p.empty() ? Vec3{} : p[0];
    }
    // Clamping i to the last segment keeps p[i + 1] in range: with 4 segments, param 2.25 gives
    // segment 2 at t = 0.25, and param 4 gives segment 3 at t = 1.
    int i = std::clamp(static_cast<int>(param), 0, segments - 1);
    float t = Clamp01(param - static_cast<float>(i));
    if (settings.type == PathType::Linear)
    {
        return Lerp(p[i], p[i + 1], t);
    }
    // The ends get mirrored control points (or wrap round when closed).
    auto at = [&](int k) -> Vec3
    {
        if (k < 0)
        {
            // In a closed path the last point repeats the first, so the true neighbour before p[0]
            // is the one before last; the same reasoning picks p[1] past the end.
            return settings.closed ? p[segments - 1] : p[0] * 2.0f - p[1];
        }
        if (k > segments)
        {
            return settings.closed ? p[1] : p[segments] * 2.0f - p[segments - 1];
        }
        return p[k];
    };
    return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
}

// StartupPath fills the distance table at this density and PathAt divides by it to get back to
// segments, so both must use the same number. A straight segment needs one sample, as its length
// is exact.
int SamplesPerSegment(const PathSettings& settings)
{
    return settings.type == PathType::Linear ? 1 : settings.resolution;
}

// The point `fraction` of the way along the path, by length.
Vec3 PathAt(const TweenExtra& x, const PathSettings& settings, float fraction)
{
    const auto& d = x.distances;
    // A path without length, such as a single point or points that all coincide, has nothing to
    // divide by and stays at its last point.
    if (d.size() < 2 || d.back() <= 0.0f)
    {
        return x.points.empty() ? Vec3{} : x.points.back();
    }
    float want = Clamp01(fraction) * d.back();
    // Finds the sample interval that holds the wanted length. For distances 0, 2, 6 and fraction
    // 0.5, want is 3, j is 2 and local is 0.25, so param is 1.25 sample steps. At the full length
    // upper_bound returns the end, which the clamp brings back to the last interval.
    auto it = std::upper_bound(d.begin(), d.end(), want);
    std::size_t j = std::clamp<std::size_t>(static_cast<std::size_t>(it - d.begin()), 1, d.size() - 1);
    float span = d[j] - d[j - 1];
    float local = span > 0.0f ? (want - d[j - 1]) / span : 0.0f;
    float param = (static_cast<float>(j - 1) + local) / static_cast<float>(SamplesPerSegment(settings));
    return PathPoint(x, settings, param);
}

// Byte offsets of the characters of a UTF-8 text. With rich text, markup tags are skipped, but
// a <sprite...> tag is one character (a picture in the line).
void CharacterStarts(const std::string& text, bool rich, std::vector<std::uint32_t>& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (rich && text[i] == '<')
        {
            std::size_t close = text.find('>', i);
            // A '<' with no '>' after it is not a tag and counts as an ordinary character below.
            if (close != std::string::npos)
            {
                if (text.compare(i, 7, "<sprite") == 0)
                {
                    out.push_back(static_cast<std::uint32_t>(i));
                }
                i = close;
                continue;
            }
        }
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter adds one
        // entry, at its first byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u)
        {
            out.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

// Bytes [from code point a, to code point b) of a text.
void AppendCodePoints(std::string& out, const std::string& text, const std::vector<std::uint32_t>& starts,
                      std::size_t a, std::size_t b)
{
    if (a >= b || a >= starts.size())
    {
        return;
    }
    std::size_t begin = a == 0 ? 0 : starts[a]; // from the very start: markup before the first character
    // A range ends where character b starts, so markup goes with the character before it: in rich
    // "a<b>c" the starts are 0 and 4, and [0, 1) copies "a<b>". Past the last character it runs to
    // the end of the text.
    std::size_t end = b < starts.size() ? starts[b] : text.size();
    out.append(text, begin, end - begin);
}

} // namespace

// ---- Creation of the tweens that need pooled extras -------------------------------------------

Tween TweenEngine::CreatePath(TweenGetter getter, TweenSetter setter, const Vec3* points, std::size_t count,
                              float duration, const PathSettings& settings, TweenOrienter orienter, const void* target)
{
    Tween t = Create(TweenKind::Path, ValueKind::Vec3, std::move(getter), std::move(setter), {}, duration, target);
    TweenSlot& s = Slot(t.index);
    s.extra = AllocateExtra(TweenKind::Path);
    s.path = settings;
    // At least 1, because StartupPath and PathAt divide by it; the upper limit bounds how many
    // samples each segment costs at startup.
    s.path.resolution = std::clamp(settings.resolution, 1, 100);
    s.orienter = std::move(orienter);
    TweenExtra& x = *extras[s.extra];
    x.points.clear();
    x.points.push_back({}); // the start, read when the tween starts
    for (std::size_t k = 0; k < count; ++k)
    {
        x.points.push_back(points[k]);
    }
    return t;
}

Tween TweenEngine::CreateText(TweenGetter getter, TweenSetter setter, std::string_view end, float duration,
                              std::string_view scramble, bool richText, const void* target)
{
    Tween t = Create(TweenKind::Text, ValueKind::None, std::move(getter), std::move(setter), {}, duration, target);
    TweenSlot& s = Slot(t.index);
    s.extra = AllocateExtra(TweenKind::Text);
    TweenExtra& x = *extras[s.extra];
    // The texts are copied, so the caller's views need not outlive this call. Their character
    // offsets are worked out once here rather than on each update; those of the start text must
    // wait for StartupValue, when the getter is read.
    x.endText.assign(end);
    x.scramble.assign(scramble);
    x.startText.clear();
    x.richText = richText;
    CharacterStarts(x.endText, richText, x.endStarts);
    CharacterStarts(x.scramble, false, x.scrambleStarts);
    x.startStarts.clear();
    return t;
}

// ---- Start values ----------------------------------------------------------------------------

void TweenEngine::StartupValue(TweenSlot& s)
{
    if (s.kind == TweenKind::Text)
    {
        TweenExtra& x = *extras[s.extra];
        TweenValue v = s.getter ? s.getter() : TweenValue{};
        if (v.text != nullptr)
        {
            // Copied because the tween's own writes may change the string that v.text points to,
            // while TextValue still needs the old one.
            x.startText.assign(*v.text);
        }
        else
        {
            x.startText.clear();
        }
        CharacterStarts(x.startText, x.richText, x.startStarts);
        return;
    }
    // After ApplyFrom, start, end and change are already settled, and reading the getter again
    // would overwrite the start.
    if (!s.fromResolved && s.valueKind != ValueKind::None)
    {
        s.start = s.getter ? s.getter() : TweenValue{};
        // For these kinds `end` is a target value. Punch and shake keep their strength in it and
        // paths keep their points in the extra, so adding the start would be wrong there.
        bool offsets = s.kind == TweenKind::Value || s.kind == TweenKind::Jump;
        if (s.relative && offsets)
        {
            if (s.valueKind == ValueKind::Quat)
            {
                Quat q = Q(s.start) * Q(s.end);
                s.end = {{q.x, q.y, q.z, q.w}};
            }
            else
            {
                for (int c = 0; c < Dims(s.valueKind); ++c)
                {
                    s.end.v[c] += s.start.v[c];
                }
            }
        }
        if (offsets)
        {
            for (int c = 0; c < Dims(s.valueKind); ++c)
            {
                s.change.v[c] = s.end.v[c] - s.start.v[c];
            }
            if (s.valueKind == ValueKind::Euler && s.rotateMode == RotateMode::Fast)
            {
                for (int c = 0; c < 3; ++c)
                {
                    // From 350 to 10 the change of -340 wraps to 20 and the end becomes 370.
                    // Moving the end along keeps start + change equal to it, which ValueAt relies
                    // on.
                    s.change.v[c] = WrapDegrees(s.change.v[c]);
                    s.end.v[c] = s.start.v[c] + s.change.v[c];
                }
            }
        }
    }
    if (s.speedBased && s.parent == NO_SLOT)
    {
        float amount = 0.0f;
        if (s.valueKind == ValueKind::Quat)
        {
            amount = AngleBetween(Q(s.start), Q(s.end));
        }
        else
        {
            for (int c = 0; c < Dims(s.valueKind); ++c)
            {
                amount += s.change.v[c] * s.change.v[c];
            }
            amount = std::sqrt(amount);
        }
        // Until now `duration` held a speed in units (degrees for quaternions) per second: a
        // distance of 10 at speed 5 becomes 2 seconds. This can happen only once start and end are
        // known, and a tween inside a parent keeps its duration.
        s.duration = s.duration > 0.0f ? amount / s.duration : 0.0f;
    }
}

void TweenEngine::StartupPath(TweenSlot& s)
{
    TweenExtra& x = *extras[s.extra];
    // Replaces the placeholder that CreatePath left at index 0. This must come before the closing
    // point and the measuring, which both use it.
    x.points[0] = s.getter ? V3(s.getter()) : Vec3{};
    if (s.path.closed && x.points.size() > 1)
    {
        x.points.push_back(x.points[0]);
    }
    const int per = SamplesPerSegment(s.path);
    const int segments = static_cast<int>(x.points.size()) - 1;
    x.distances.clear();
    x.distances.push_back(0.0f);
    Vec3 last = x.points[0];
    // Entry k is the length from the start to k / per segments, summed over straight pieces
    // between samples. Three segments at resolution 10 give 31 entries, and PathAt turns even
    // progress into even speed with them.
    for (int k = 1; k <= segments * per; ++k)
    {
        Vec3 p = PathPoint(x, s.path, static_cast<float>(k) / static_cast<float>(per));
        x.distances.push_back(x.distances.back() + Distance(p, last));
        last = p;
    }
    if (s.speedBased && s.parent == NO_SLOT)
    {
        s.duration = s.duration > 0.0f ? x.distances.back() / s.duration : 0.0f;
    }
}

// Swaps the direction of a value tween that has not started: the given end becomes the start and
// the current value the end. Relative adds the current value first, so current 10 and end 3 run
// from 13 back to 10.
void TweenEngine::ApplyFrom(std::uint32_t i, bool relative)
{
    TweenSlot& s = Slot(i);
    if (s.started || s.kind != TweenKind::Value || s.valueKind == ValueKind::None)
    {
        return;
    }
    BusyScope busyScope(*this);
    TweenValue current = s.getter ? s.getter() : TweenValue{};
    TweenValue from = s.end;
    if (relative)
    {
        if (s.valueKind == ValueKind::Quat)
        {
            Quat q = Q(current) * Q(s.end);
            from = {{q.x, q.y, q.z, q.w}};
        }
        else
        {
            for (int c = 0; c < Dims(s.valueKind); ++c)
            {
                from.v[c] += current.v[c];
            }
        }
    }
    s.start = from;
    s.end = current;
    for (int c = 0; c < Dims(s.valueKind); ++c)
    {
        s.change.v[c] = s.end.v[c] - s.start.v[c];
    }
    if (s.valueKind == ValueKind::Euler && s.rotateMode == RotateMode::Fast)
    {
        for (int c = 0; c < 3; ++c)
        {
            s.change.v[c] = WrapDegrees(s.change.v[c]);
            // Here the start moves instead of the end, so the tween still finishes on the value
            // the target had: from 350 to a current 10 starts at -10.
            s.start.v[c] = s.end.v[c] - s.change.v[c];
        }
    }
    s.fromResolved = true;
    if (s.setter && !s.orphaned)
    {
        // Written at once, so the target does not stay at its end value until the first update.
        s.setter(s.start);
    }
}

// ---- Values ----------------------------------------------------------------------------------

void TweenEngine::Apply(TweenSlot& s, double position, int loop)
{
    // A tween without duration is complete at once, which also avoids dividing by zero.
    float t = s.duration > 0.0f ? static_cast<float>(position / s.duration) : 1.0f;
    bool backwards = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (backwards)
    {
        t = 1.0f - t;
    }
    bool perStep = s.kind == TweenKind::Punch || s.kind == TweenKind::Shake;
    // Punch and shake ease each swing themselves, so easing the whole progress as well would apply
    // it twice.
    float eased = perStep ? t : s.Eased(t);
    // Counts the whole changes already covered. With 3 loops, an offset of 1 and loop 2 this gives
    // 5; the max lets a loop count of zero or below count as one.
    int increments =
        s.loopType == LoopType::Incremental ? loop + s.incrementOffset * std::max(s.loops, 1) : s.incrementOffset;
    if (s.kind == TweenKind::Text)
    {
        TextValue(s, eased);
        TweenValue v;
        // Points into the pooled extra, which the next TextValue call rewrites, so a setter that
        // keeps the text has to copy it.
        v.text = &extras[s.extra]->shown;
        if (s.setter)
        {
            s.setter(v);
        }
        return;
    }
    if (s.valueKind == ValueKind::None)
    {
        return;
    }
    TweenValue v = ValueAt(s, eased, increments, backwards);
    if (s.setter)
    {
        s.setter(v);
    }
}

TweenValue TweenEngine::ValueAt(TweenSlot& s, float e, int increments, bool backwards)
{
    switch (s.kind)
    {
    case TweenKind::Punch:
        return Pack3(V3(s.start) + PunchOffset(s, e), s.start);
    case TweenKind::Shake:
        return Pack3(V3(s.start) + ShakeOffset(s, e), s.start);
    case TweenKind::Path:
        return PathValue(s, e, increments, backwards);
    default:
        break;
    }
    if (s.valueKind == ValueKind::Quat)
    {
        Quat q = Slerp(Q(s.start), Q(s.end), e);
        return {{q.x, q.y, q.z, q.w}};
    }
    TweenValue v;
    const int n = Dims(s.valueKind);
    for (int c = 0; c < n; ++c)
    {
        // The lerp form lands exactly on the end value; later incremental loops add whole changes.
        float base = s.start.v[c] + s.change.v[c] * static_cast<float>(increments);
        // For start 2, change 3, two increments and e = 0.5, base is 8 and the result 9.5.
        v.v[c] = increments == 0 ? s.start.v[c] * (1.0f - e) + s.end.v[c] * e : base + s.change.v[c] * e;
    }
    if (s.kind == TweenKind::Jump)
    {
        float jumps = s.param1;
        // The parabola 4p(1 - p) is 0 at both ends of a jump and 1 halfway: two jumps at e = 0.25
        // give phase 0.5 and the full height param0. From e = 1 on the phase is 0, so the landing
        // is exact even if param1 is not whole.
        float phase = e >= 1.0f ? 0.0f : e * jumps - std::floor(e * jumps);
        v.v[1] += s.param0 * 4.0f * phase * (1.0f - phase);
    }
    return v;
}

TweenValue TweenEngine::PathValue(TweenSlot& s, float e, int increments, bool backwards)
{
    const TweenExtra& x = *extras[s.extra];
    Vec3 p = PathAt(x, s.path, e);
    if (increments != 0 && x.points.size() > 1)
    {
        // Each increment moves the path on by its start-to-end vector; for a closed path that is
        // zero, so it repeats in place.
        p += (x.points.back() - x.points.front()) * static_cast<float>(increments);
    }
    if (s.orienter && s.path.lookAhead >= 0.0f)
    {
        // Face the way it travels: ahead on the path, or behind on a yoyo's way back.
        float ahead = std::max(s.path.lookAhead, 0.001f) * (backwards ? -1.0f : 1.0f);
        Vec3 here = PathAt(x, s.path, e);
        // Near an end the look-ahead point would leave the path. With e = 0.95 and ahead = 0.1 it
        // would be 1.05, so the direction is taken from 0.85 to here instead, which points the
        // same way of travel.
        float other = e + ahead;
        Vec3 dir =
            other >= 0.0f && other <= 1.0f ? PathAt(x, s.path, other) - here : here - PathAt(x, s.path, e - ahead);
        // Points that coincide give no direction, so the orienter is not called and the last
        // facing stays.
        if (dir.SqrMagnitude() > 1e-10f)
        {
            s.orienter(Quat::LookRotation(dir));
        }
    }
    return Pack3(p);
}

void TweenEngine::TextValue(TweenSlot& s, float e)
{
    TweenExtra& x = *extras[s.extra];
    const std::size_t n = x.endStarts.size();
    // Rounds to the nearest whole character: 5 characters at e = 0.5 show 3.
    auto shown = static_cast<std::size_t>(std::floor(Clamp01(e) * static_cast<float>(n) + 0.5f));
    shown = std::min(shown, n);
    if (shown == n)
    {
        x.shown.assign(x.endText); // all revealed: exactly the text, closing markup included
        return;
    }
    x.shown.clear();
    AppendCodePoints(x.shown, x.endText, x.endStarts, 0, shown);
    if (!x.scrambleStarts.empty())
    {
        // Fresh characters every step, the same ones for the same step of the same tween.
        const std::size_t choices = x.scrambleStarts.size();
        for (std::size_t k = shown; k < n; ++k)
        {
            auto pick = static_cast<std::size_t>(Hash01(s.seed + s.updates * 7919u, static_cast<std::uint32_t>(k)) *
                                                 static_cast<float>(choices));
            pick = std::min(pick, choices - 1);
            AppendCodePoints(x.shown, x.scramble, x.scrambleStarts, pick, pick + 1);
        }
        return;
    }
    // Without scrambling, the old text is overwritten from the front: "HELLO" over "world" with 2
    // shown reads "HErld". An old text no longer than the shown part adds nothing.
    AppendCodePoints(x.shown, x.startText, x.startStarts, shown, x.startStarts.size());
}

} // namespace eng
