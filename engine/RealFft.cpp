#include "RealFft.h"

#include "FftwPlanner.h"
#include "WideLoops.h"

#include <algorithm>

namespace
{
// Orders above this would overflow FFTW's int length; the engine uses 12 to 15.
constexpr std::uint64_t kMaxOrder = 30;
} // namespace

RealFft::~RealFft()
{
    release();
}

void RealFft::release() noexcept
{
    {
        const std::lock_guard<std::mutex> lock (fftwPlannerMutex());
        if (forwardPlan != nullptr)
            fftw_destroy_plan (forwardPlan);
        if (inversePlan != nullptr)
            fftw_destroy_plan (inversePlan);
    }
    forwardPlan = nullptr;
    inversePlan = nullptr;
    fftw_free (real);
    fftw_free (complex);
    real = nullptr;
    complex = nullptr;
    length = 0;
}

bool RealFft::init (std::uint64_t newOrder, Scaling newScaling)
{
    release();
    order = newOrder;
    scaling = newScaling;
    if (newOrder < 1 || newOrder > kMaxOrder)
        return false;

    const auto n = std::size_t {1} << newOrder;
    real = fftw_alloc_real (n);
    complex = fftw_alloc_complex (n / 2 + 1);
    if (real == nullptr || complex == nullptr)
    {
        release();
        return false;
    }
    std::fill (real, real + n, 0.0);
    std::fill (&complex[0][0], &complex[0][0] + 2 * (n / 2 + 1), 0.0);

    {
        const std::lock_guard<std::mutex> lock (fftwPlannerMutex());
        // FFTW_ESTIMATE does not touch the arrays while planning and plans in microseconds.
        forwardPlan = fftw_plan_dft_r2c_1d (static_cast<int> (n), real, complex, FFTW_ESTIMATE);
        inversePlan = fftw_plan_dft_c2r_1d (static_cast<int> (n), complex, real, FFTW_ESTIMATE);
    }
    if (! isReady())
    {
        release();
        return false;
    }
    length = n;
    return true;
}

bool RealFft::forward (const std::vector<double>& frame, std::vector<std::complex<double>>& spectrum) noexcept
{
    if (! isReady() || frame.size() != length || spectrum.size() != getNumBins())
        return false;

    const double scale = scaling == Scaling::divideForward ? 1.0 / static_cast<double> (length) : 1.0;
    // std::complex<double> has fftw_complex's layout. When the caller's arrays are aligned
    // as the planned ones are, the plan runs on them directly (an out-of-place r2c keeps its
    // input); otherwise through the own buffers.
    auto* in = const_cast<double*> (frame.data());
    auto* out = reinterpret_cast<fftw_complex*> (spectrum.data());
    if (fftw_alignment_of (in) == fftw_alignment_of (real) &&
        fftw_alignment_of (reinterpret_cast<double*> (out)) == fftw_alignment_of (&complex[0][0]))
    {
        fftw_execute_dft_r2c (forwardPlan, in, out);
        if (scale != 1.0)
            runLoop (
                [values = reinterpret_cast<double*> (out), count = 2 * spectrum.size(), scale]
                {
                    for (std::size_t i = 0; i < count; ++i)
                        values[i] *= scale;
                });
        return true;
    }

    std::copy (frame.begin(), frame.end(), real);
    fftw_execute (forwardPlan);
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] = {complex[k][0] * scale, complex[k][1] * scale};
    return true;
}

bool RealFft::inverse (const std::vector<std::complex<double>>& spectrum, std::vector<double>& frame) noexcept
{
    if (! isReady() || frame.size() != length || spectrum.size() != getNumBins())
        return false;
    // c2r overwrites its input, so it runs on our own copy of the spectrum.
    for (std::size_t k = 0; k < spectrum.size(); ++k)
    {
        complex[k][0] = spectrum[k].real();
        complex[k][1] = spectrum[k].imag();
    }
    runInverse (complex, frame);
    return true;
}

bool RealFft::inverseOverwriting (std::vector<std::complex<double>>& spectrum, std::vector<double>& frame) noexcept
{
    if (! isReady() || frame.size() != length || spectrum.size() != getNumBins())
        return false;
    auto* in = reinterpret_cast<fftw_complex*> (spectrum.data());
    if (fftw_alignment_of (reinterpret_cast<double*> (in)) == fftw_alignment_of (&complex[0][0]))
        runInverse (in, frame);
    else
        return inverse (spectrum, frame);
    return true;
}

void RealFft::runInverse (fftw_complex* in, std::vector<double>& frame) noexcept
{
    // The result goes straight into the caller's frame when that is aligned as planned.
    const double scale = scaling == Scaling::divideInverse ? 1.0 / static_cast<double> (length) : 1.0;
    if (fftw_alignment_of (frame.data()) == fftw_alignment_of (real))
    {
        fftw_execute_dft_c2r (inversePlan, in, frame.data());
        if (scale != 1.0)
            for (auto& x : frame)
                x *= scale;
        return;
    }
    fftw_execute_dft_c2r (inversePlan, in, real);
    for (std::size_t j = 0; j < length; ++j)
        frame[j] = real[j] * scale;
}
