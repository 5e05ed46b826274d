#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <fftw3.h>

/** Real discrete Fourier transform of L = 2^order doubles over FFTW.

    forward: X[k] = sum_j x[j] e^(-2 pi i j k / L) for k = 0 .. L/2 (the half spectrum of
    L/2 + 1 bins, bin k at k x sampleRate / L Hz, bins 0 and L/2 purely real).
    inverse: x[j] = sum over the full Hermitian spectrum of X[k] e^(+2 pi i j k / L).

    Scaling::divideInverse multiplies the inverse by 1/L, so forward then inverse returns
    the frame; Scaling::divideForward multiplies the forward by 1/L instead; Scaling::none
    leaves both unscaled, for a caller that folds 1/L into a later step. The plans are
    made in init (under the process-wide planner lock); forward and inverse allocate
    nothing and run on the caller's arrays when those are aligned as the planned buffers
    are, else copy through aligned buffers of their own, so the caller's data need no
    special alignment; the inverse always leaves its input intact. */
class RealFft
{
public:
    enum class Scaling
    {
        none = 0,
        divideForward = 1,
        divideInverse = 2
    };

    RealFft() = default;
    ~RealFft();
    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    /** Plans both directions for L = 2^order. False for an order outside 1..30 or when
        FFTW cannot plan; the object is then empty. Releases what an earlier init made. */
    [[nodiscard]] bool init (std::uint64_t order, Scaling scaling);

    /** frame (exactly L doubles) -> spectrum (exactly L/2 + 1 bins). False, writing
        nothing, when a size differs or init has not succeeded. */
    [[nodiscard]] bool forward (const std::vector<double>& frame, std::vector<std::complex<double>>& spectrum) noexcept;

    /** spectrum (exactly L/2 + 1 bins) -> frame (exactly L doubles); same checks. */
    [[nodiscard]] bool inverse (const std::vector<std::complex<double>>& spectrum, std::vector<double>& frame) noexcept;

    /** The same transform, but it may use the spectrum as its work area and leave it
        undefined: it saves copying the spectrum when the caller has no further use for it. */
    [[nodiscard]] bool inverseOverwriting (std::vector<std::complex<double>>& spectrum,
                                           std::vector<double>& frame) noexcept;

    bool isReady() const noexcept { return forwardPlan != nullptr && inversePlan != nullptr; }
    std::uint64_t getOrder() const noexcept { return order; }
    std::size_t getLength() const noexcept { return length; }
    std::size_t getNumBins() const noexcept { return length / 2 + 1; }

private:
    void release() noexcept;
    /** c2r from in (destroyed) into frame, then the inverse's scaling. */
    void runInverse (fftw_complex* in, std::vector<double>& frame) noexcept;

    std::uint64_t order = 0;
    std::size_t length = 0;
    Scaling scaling = Scaling::divideInverse;
    double* real = nullptr;
    fftw_complex* complex = nullptr;
    fftw_plan forwardPlan = nullptr;
    fftw_plan inversePlan = nullptr;
};
