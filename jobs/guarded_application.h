#pragma once

#include <QEvent>
#include <QObject>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace kxr {

// The application object of both programs: an exception from an event handler ends as a line on
// stderr (and one for the trace), not as an abort.
template <class Application> class GuardedApplication : public Application {
public:
    // `program` starts the stderr line; `trace` gets the exception's text
    GuardedApplication(int &argc, char **argv, const char *program, std::function<void(const std::string &)> trace)
        : Application(argc, argv)
        , m_program(program)
        , m_trace(std::move(trace))
    {
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return Application::notify(receiver, event);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: %s\n", m_program, e.what());
            m_trace(e.what());
        } catch (...) {
            std::fprintf(stderr, "%s: unexpected error\n", m_program);
        }
        return false;
    }

private:
    const char *m_program;
    std::function<void(const std::string &)> m_trace;
};

} // namespace kxr
