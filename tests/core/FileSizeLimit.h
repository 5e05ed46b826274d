#pragma once

#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/** Runs work in a forked child whose files may not grow past limitBytes (as under a full
    disk or a quota), and returns what it returned; -1 when the child did not finish. A
    write past the limit then stops short instead of failing outright. The limit is
    process-wide, so the child keeps it away from the rest of the test run. */
inline int runWithFileSizeLimit (rlim_t limitBytes, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit {limitBytes, limitBytes};
        if (::setrlimit (RLIMIT_FSIZE, &limit) != 0)
            ::_exit (125);
        ::_exit (work());
    }
    int status = 0;
    if (child < 0 || ::waitpid (child, &status, 0) != child || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}
