#pragma once

#include <cstdint>

// How near a converted picture came to its source, by the two measures the
// picture import is judged by: PSNR over red, green and blue, and the mean
// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation). Pixels
// are added one pair at a time.
class CPictureFidelity {
public:
    struct Rgb {
        int r, g, b;
    };

    void Add(Rgb source, Rgb result);

    double Psnr() const;
    double MeanDeltaE2000() const;

private:
    double m_squared = 0;
    double m_delta = 0;
    std::uint64_t m_pixels = 0;
};
