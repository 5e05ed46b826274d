#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <string>

/** A minimal HTTP server on 127.0.0.1 for tests: it answers every request with one fixed
    reply, or holds the connection open without answering until it is stopped. It serves
    one connection at a time on its own thread and stops when destroyed. */
class LocalHttpServer : private juce::Thread
{
public:
    LocalHttpServer();
    ~LocalHttpServer() override;

    /** Answer with this status and body; a positive missingBytes announces that many bytes
        more than are sent, as a transfer that breaks off does. */
    void reply (int statusCode, const juce::String& body, int missingBytes = 0);
    /** Accept requests but never answer them. */
    void stayQuiet();

    int getPort() const { return port; }
    juce::URL urlFor (const juce::String& path) const;

    int getRequestCount() const { return requestCount.load(); }
    juce::String getLastRequestLine() const;

    /** A port on 127.0.0.1 that nothing listens on. */
    static int findClosedPort();

private:
    void run() override;
    void serve (juce::StreamingSocket& client);
    static juce::String readRequestHead (juce::StreamingSocket& client);
    static void sendAll (juce::StreamingSocket& client, const std::string& bytes);

    juce::StreamingSocket listener;
    int port = 0;
    juce::WaitableEvent stopping { true };
    std::atomic<int> requestCount { 0 };

    mutable std::mutex lock;
    int statusCode = 200;
    juce::String body;
    int bytesMissing = 0;
    bool quiet = false;
    juce::String lastRequestLine;
};
