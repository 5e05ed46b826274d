#pragma once

#include <mutex>

/** FFTW's planner keeps global state and is not thread-safe, while executing distinct
    plans is. Several engines may be prepared on different threads at once, so every
    plan creation and destruction in the process takes this one lock. */
std::mutex& fftwPlannerMutex() noexcept;
