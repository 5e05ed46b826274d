#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

/** The two gain tables that shape a channel's half spectrum (L/2 + 1 bins of an L-point
    frame) before it feeds the harmonics path. Both tables are linear gains per bin:

    - weights: a low-pass that is 1 up to the knee g = cutoffHz - sqrt(3) / s, with
      s = slope / cutoffHz + slopeOffset, and beyond it falls as a Gaussian in dB,
      -((f - g) s)^2 dB, so it is exactly -3 dB at cutoffHz; below -140 dB it is 0.
      Recomputed only when cutoff, slope or slope offset change (a power per bin).
    - comb: lifts the harmonics of a fundamental a by depthDb and dips the bins between
      them by the same amount, with the lobe shape r(f) = ((cos(2 pi f / a) + 1) / 2)^2.
      Bins below a/2 get the full dip; the comb is fully deep up to zones x a and its
      depth fades linearly to 0 dB at (zones + 2) x a; above that, and for a = 0, it is 1.
      Rebuilt every hop; costs a cosine and a power per bin below (zones + 2) x a.

    Bin 0 always has unit gain in both tables. No latency of its own. */
class SpectralShaper
{
public:
    /** Comb depth by partial amplitude, comb zones and the weighting curve. */
    struct Parameters
    {
        double depthLowDb = 9.0;     ///< comb depth for partials quieter than amplitudeLow
        double depthHighDb = 3.0;    ///< comb depth for partials at or above amplitudeHigh
        double amplitudeLow = 0.01;  ///< linear partial amplitude
        double amplitudeHigh = 0.2;  ///< linear partial amplitude
        std::uint32_t combZones = 4; ///< harmonics at full depth
        double cutoffHz = 100.0;     ///< the weighting is -3 dB here
        double slope = 1.0;          ///< steepness of the Gaussian roll-off, relative to cutoffHz
        double slopeOffset = 0.005;  ///< steepness added independent of cutoffHz, per Hz
    };

    /** Sizes both tables for an frameLength-point transform at sampleRate and computes the
        weights for the given parameters. False (nothing sized) for a zero rate, a frame
        length below 2 or parameters setParameters refuses. Allocates. */
    [[nodiscard]] bool prepare (std::uint32_t sampleRate, std::uint32_t frameLength, const Parameters& parameters);

    /** Stores the parameters; recomputes the weights when forced or when cutoff, slope or
        slope offset differ from the stored ones. False, storing nothing, before prepare or
        when accepts refuses the parameters. */
    [[nodiscard]] bool setParameters (const Parameters& parameters, bool force);

    /** True when the weighting is a finite falling curve: every value finite, and both the
        cutoff and the steepness s above 0. */
    static bool accepts (const Parameters& parameters) noexcept;

    /** Comb depth in dB for a partial of the given linear amplitude: depthLowDb below
        amplitudeLow (also for a NaN amplitude), depthHighDb from amplitudeHigh on, linear
        in between. */
    double combDepth (double amplitude) const noexcept;

    /** Rebuilds the comb for fundamentalHz (0 = no fundamental: all ones), depthDb and
        zones. False, leaving the comb as it was, before prepare, for a fundamental that is
        not below half the sample rate (or NaN) or a depth that is negative or not finite. */
    [[nodiscard]] bool buildComb (double fundamentalHz, double depthDb, std::uint32_t zones);

    /** Multiplies every bin by comb x weights. False, changing nothing, unless the
        spectrum has exactly as many bins as the tables. */
    [[nodiscard]] bool apply (std::complex<double>* spectrum, std::size_t numBins) const noexcept;

    const Parameters& getParameters() const noexcept { return params; }
    const std::vector<double>& getComb() const noexcept { return comb; }
    const std::vector<double>& getWeights() const noexcept { return weights; }

private:
    void computeWeights() noexcept;
    /** The first bin from `from` on whose frequency is at or above hz, numBins if none is. */
    std::uint32_t firstBinAtOrAbove (double hz, std::uint32_t from) const noexcept;

    std::uint32_t numBins = 0;
    double nyquistHz = 0.0;
    double binHz = 0.0;
    Parameters params;
    std::vector<double> comb;
    std::vector<double> weights;
};
