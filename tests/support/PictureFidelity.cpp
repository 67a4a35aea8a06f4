/*
 * Measures how far converted pixels lie from their source. For each pair, Add sums the squared
 * channel differences and the CIEDE2000 difference, for which ToLab turns both colours into CIELAB
 * and DeltaE2000 compares them. Psnr and MeanDeltaE2000 divide those sums by the pixel count, so
 * at least one pair must be added first; with none, both give NaN.
 */
#include "tests/support/PictureFidelity.h"

#include <cmath>

namespace {

struct Lab {
    double l, a, b;
};

// Goes from sRGB (0 to 255) through linear light to XYZ, relative to the D65 white, and then to
// CIELAB. White comes out at l = 100 with a and b near 0.
Lab ToLab(CPictureFidelity::Rgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The cube root is too steep near black, so a straight line takes over there and meets it at
    // the threshold.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE2000(const Lab& p, const Lab& q)
{
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [&](double r) { return r * 180 / kPi; };
    auto rad = [&](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
    // Stretches a for weak colours: the factor 1 + g is 1.5 at chroma 0 and falls towards 1 for
    // strong ones.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        // Takes the short way round the circle: from 350 to 10 degrees the difference is -340,
        // which becomes 20.
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (p.l + q.l) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    // The mean must lie on the short side too: 350 and 10 add up to 360, become 0 and give 0, not
    // 180. When one colour is grey its hue is 0, so the sum is already the other's hue.
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) > 180)
            hm += hm < 360 ? 360 : -360;
        hm /= 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    // Couples chroma and hue differences, mainly for blues, as dtheta peaks at a mean hue of 275
    // degrees.
    const double rt = -std::sin(rad(2 * dtheta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

}  // namespace

void CPictureFidelity::Add(Rgb source, Rgb result)
{
    const double d[3] = {double(source.r - result.r), double(source.g - result.g), double(source.b - result.b)};
    m_squared += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    m_delta += DeltaE2000(ToLab(source), ToLab(result));
    ++m_pixels;
}

double CPictureFidelity::Psnr() const
{
    // The mean is over channels, hence the 3: every channel off by 1 gives about 48.13 dB, and
    // identical pictures give infinity.
    return 10 * std::log10(255.0 * 255.0 / (m_squared / (3.0 * double(m_pixels))));
}

double CPictureFidelity::MeanDeltaE2000() const
{
    return m_delta / double(m_pixels);
}
