#include "core/Util.h"

#include "core/GameManager.h"
#include "platform/Node.h"
#include "platform/NodeTweens.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "tools/MarketingManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game
{

namespace
{
// The magnitude of a float as its 7 significant decimal digits: |value| = 0.d0 d1 ... d6 × 10^pointPos.
struct Decimal
{
    std::string digits; // most significant first
    int pointPos = 0;   // digits before the decimal point (may be <= 0 or beyond the digit count)
};

// Number texts take a float at 7 significant digits, correctly rounded, and only then round to the
// places shown. So 1.005f, stored as 1.00499999..., reads 1.005000 and shows as 1.01.
Decimal SevenDigits(float value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    Decimal d;
    const char* p = buf;
    if (*p == '-')
    {
        ++p;
    }
    for (; *p != 'e' && *p != '\0'; ++p)
    {
        if (*p != '.')
        {
            d.digits.push_back(*p);
        }
    }
    d.pointPos = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero on the decimal digits.
// Returns the integer digits (may be empty) and fills `fraction`.
std::string RoundDecimal(Decimal d, int decimals, std::string& fraction)
{
    int keep = d.pointPos + decimals;
    if (keep < 0)
    {
        d.digits = "0";
        d.pointPos = 1;
    }
    else if (keep < static_cast<int>(d.digits.size()))
    {
        bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        for (int i = keep - 1; up && i >= 0; --i)
        {
            char& c = d.digits[static_cast<std::size_t>(i)];
            up = c == '9';
            c = up ? '0' : static_cast<char>(c + 1);
        }
        if (up)
        {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    // Lay the digits out around the point.
    auto digitAt = [&d](int index)
    {
        bool inside = index >= 0 && index < static_cast<int>(d.digits.size());
        return inside ? d.digits[static_cast<std::size_t>(index)] : '0';
    };
    std::string integer;
    for (int i = 0; i < d.pointPos; ++i)
    {
        integer.push_back(digitAt(i));
    }
    fraction.clear();
    for (int j = 0; j < decimals; ++j)
    {
        fraction.push_back(digitAt(d.pointPos + j));
    }
    std::size_t first = integer.find_first_not_of('0');
    return first == std::string::npos ? std::string() : integer.substr(first);
}

std::string Group(const std::string& integer)
{
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i)
    {
        if (i > 0 && (integer.size() - i) % 3 == 0)
        {
            out.push_back(',');
        }
        out.push_back(integer[i]);
    }
    return out;
}

// The walk shared by both number texts: numbers up to the magnitude of entry 2 are shown whole,
// larger ones in units of the magnitude below the first one they do not exceed.
std::string MagnitudeText(float number, const CurrencyMap& map, int decimals, bool keepZero)
{
    // Infinite gold lies beyond every magnitude; NaN is no number at all.
    if (map.size() < 3 || !std::isfinite(number))
    {
        return {};
    }
    if (number < 1.0f)
    {
        return Util::FormatNumber(number, 0, keepZero);
    }
    for (std::size_t i = 2; i < map.size(); ++i)
    {
        if (number <= map[i].magnitude)
        {
            if (i == 2)
            {
                return Util::FormatNumber(number, 0, keepZero);
            }
            return Util::FormatNumber(number / map[i - 1].magnitude, decimals, keepZero) + map[i - 1].suffix;
        }
    }
    return {};
}

const CurrencyMap& LiveMap()
{
    static const CurrencyMap empty;
    auto* currency = CurrencyManager::TryGet();
    return currency != nullptr ? currency->currencyMap : empty;
}
} // namespace

std::string Util::FormatNumber(float value, int decimals, bool keepZero)
{
    if (!std::isfinite(value))
    {
        return {};
    }
    std::string fraction;
    std::string integer = RoundDecimal(SevenDigits(value), decimals, fraction);
    bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (integer.empty() && keepZero)
    {
        integer = "0";
    }
    std::string text = Group(integer);
    if (decimals > 0)
    {
        text += "." + fraction;
    }
    // A value that rounds to zero carries no sign.
    if (!zero && value < 0.0f)
    {
        text.insert(text.begin(), '-');
    }
    return text;
}

std::string Util::ChangeBigNumberToString(float number)
{
    return ChangeBigNumberToString(number, LiveMap());
}

std::string Util::ChangeBigNumberToString(float number, const CurrencyMap& map)
{
    return MagnitudeText(number, map, 2, false);
}

std::string Util::ChangeToGPS(float number)
{
    return ChangeToGPS(number, LiveMap());
}

std::string Util::ChangeToGPS(float number, const CurrencyMap& map)
{
    return MagnitudeText(number, map, 0, true);
}

eng::Vec3 Util::FirstOrderIntercept(eng::Random& random, eng::Vec3 shooterPosition, eng::Vec3 shooterVelocity,
                                    float shotSpeed, eng::Vec3 targetPosition, eng::Vec3 targetVelocity, float accuracy,
                                    bool grenade)
{
    eng::Vec3 relativePosition = targetPosition - shooterPosition;
    eng::Vec3 relativeVelocity = targetVelocity - shooterVelocity;
    float t = FirstOrderInterceptTime(shotSpeed, relativePosition, relativeVelocity);
    float sideways = 0.0f;
    float vertical = 0.0f;
    std::optional<MarketingCaptureState> capture = MarketingCaptureMode();
    if (!capture)
    {
        if (!grenade)
        {
            sideways = random.Range(-0.25f, 0.25f);
            vertical = random.Range(-0.25f, 0.25f);
        }
    }
    else if (!capture->isVideo3)
    {
        // Staged footage: a wide sideways scatter, level shots.
        sideways = random.Range(-1.0f, 1.0f);
    }
    float miss = 2.0f - accuracy;
    eng::Vec3 adjusted =
        relativeVelocity + eng::Vec3::Right() * (sideways * miss) + eng::Vec3::Up() * (vertical * miss);
    return targetPosition + adjusted * t;
}

float Util::FirstOrderInterceptTime(float shotSpeed, eng::Vec3 relativePosition, eng::Vec3 relativeVelocity)
{
    float velocitySquared = relativeVelocity.SqrMagnitude();
    if (velocitySquared < 0.001f)
    {
        return 0.0f;
    }
    float a = velocitySquared - shotSpeed * shotSpeed;
    float closing = eng::Dot(relativeVelocity, relativePosition);
    if (std::fabs(a) < 0.001f)
    {
        // Shot and target equally fast: one root. A target moving across or away has none, and
        // the division would give an infinite or undefined time; aim straight at it instead.
        float t = relativePosition.SqrMagnitude() / (-2.0f * closing);
        return std::isfinite(t) && t > 0.0f ? t : 0.0f;
    }
    float b = 2.0f * closing;
    float c = relativePosition.SqrMagnitude();
    float determinant = b * b - 4.0f * a * c;
    if (determinant > 0.0f)
    {
        float root = std::sqrt(determinant);
        float t1 = (-b + root) / (2.0f * a);
        float t2 = (-b - root) / (2.0f * a);
        if (t1 > 0.0f)
        {
            return t2 > 0.0f ? std::fmin(t1, t2) : t1;
        }
        return std::fmax(t2, 0.0f);
    }
    if (determinant < 0.0f)
    {
        return 0.0f;
    }
    return std::fmax(-b / (2.0f * a), 0.0f);
}

std::optional<MarketingCaptureState> Util::MarketingCaptureMode()
{
    // The capture mode is on while its manager exists (the marketing staging scene).
    if (const MarketingManager* manager = MarketingManager::TryGet())
    {
        return MarketingCaptureState{manager->isVideo3};
    }
    return std::nullopt;
}

void Util::SetYToZero(eng::Node& transform)
{
    eng::Vec3 position = transform.Position();
    position.y = 0.0f;
    transform.SetPosition(position);
}

double Util::CalculateTimeDiff(const eng::LocalClock& clock, const eng::DateTime& since)
{
    return clock.Now() - since;
}

eng::Routine Util::WaitTime(std::function<void()> start, std::function<void()> end, float delay)
{
    if (start)
    {
        start();
    }
    co_await eng::WaitSeconds(delay);
    if (end)
    {
        end();
    }
}

void Util::DeactivateWithCallback(eng::Node& object, const std::function<void()>& callback)
{
    object.SetActive(false);
    if (callback)
    {
        callback();
    }
}

void Util::DoOpenPanelAnimation(eng::RectTransform& rect, std::function<void()> callback)
{
    DoOpenPanelAnimation(rect.GetNode(), std::move(callback));
}

void Util::DoOpenPanelAnimation(eng::Node& panel, std::function<void()> callback)
{
    panel.localScale = eng::Vec3::Zero();
    eng::DOScale(panel, 1.0f, 0.5f)
        .SetEase(eng::Ease::OutBack)
        .OnComplete(
            [callback = std::move(callback)]
            {
                if (callback)
                {
                    callback();
                }
            });
}

void Util::DOClosePanelAnimation(eng::RectTransform& rect, std::function<void()> callback)
{
    DOClosePanelAnimation(rect.GetNode(), std::move(callback));
}

void Util::DOClosePanelAnimation(eng::Node& panel, std::function<void()> callback)
{
    eng::Node* node = &panel;
    eng::DOScale(panel, 0.0f, 0.5f)
        .SetEase(eng::Ease::InBack)
        .OnComplete(
            [node, callback = std::move(callback)]
            {
                node->localScale = eng::Vec3::One();
                if (callback)
                {
                    callback();
                }
            });
}

void Util::ChangeButtonDisableSprite(eng::Button& button, const std::string& sprite)
{
    button.spriteState.disabledSprite = sprite;
}

void Util::PlayParticleSystem(eng::ParticleSystem& system)
{
    eng::Node& node = system.GetNode();
    if (!node.ActiveSelf())
    {
        node.SetActive(true);
    }
    system.Stop();
    system.Play();
}

eng::Subscription Util::AdsButton(eng::Button& button, std::function<void()> onSuccess)
{
    return button.onClick.Subscribe(
        [onSuccess = std::move(onSuccess)]
        {
            AdsManager* ads = AdsManager::TryGet();
            if (ads == nullptr || !ads->HasInternetConnection())
            {
                if (auto* gm = GameManager::TryGet())
                {
                    gm->ShowFailAds();
                }
                return;
            }
            ads->RequestRewardedAds(onSuccess);
        });
}

} // namespace game
