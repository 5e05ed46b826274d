#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <string>

/** An HTTP server on 127.0.0.1 that answers every request with 200 and the body it was
    last given, byte for byte. It serves one connection at a time on its own thread and
    stops when destroyed. */
class DocumentServer : private juce::Thread
{
public:
    DocumentServer();
    ~DocumentServer() override;

    void setBody (std::string bytes);
    juce::URL getUrl() const;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);

    juce::StreamingSocket listener;
    int port = 0;
    std::mutex lock;
    std::string body;
};
