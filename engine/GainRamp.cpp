/*
 * Scales buffers by the linear per-hop ramp, on raw pointers or on each channel of a view, inside
 * runLoop.
 */
#include "GainRamp.h"

#include "WideLoops.h"

void GainRamp::apply (double* buffer, std::size_t n, double current, double target) noexcept
{
    if (current == target)
    {
        if (current == 1.0)
            return; // unity leaves every sample as it is
        runLoop (
            [buffer, n, current]
            {
                for (std::size_t i = 0; i < n; ++i)
                    buffer[i] *= current;
            });
        return;
    }
    // Example: current 0.5, target 1.0 and n = 4 give step 0.125, so the gains are 0.5, 0.625,
    // 0.75 and 0.875. With n = 0 the loop does nothing.
    const double step = (target - current) / static_cast<double> (n);
    runLoop (
        [buffer, n, current, step]
        {
            for (std::size_t i = 0; i < n; ++i)
                buffer[i] *= current + static_cast<double> (i) * step;
        });
}

void GainRamp::applyToView (const DoubleBufferView& view, double current, double target) noexcept
{
    // Channels beyond kMaxChannels are left unscaled.
    for (std::uint32_t c = 0; c < view.numChannels && c < DoubleBufferView::kMaxChannels; ++c)
        apply (view.channels[c], static_cast<std::size_t> (view.numSamples), current, target);
}
