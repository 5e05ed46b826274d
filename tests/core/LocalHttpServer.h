#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <string>

/** A minimal HTTP server on 127.0.0.1 for tests: it answers every request with one fixed
    reply (or, for one path, a redirect), or stalls: holds the connection open without
    answering, or trickles an answer at a given number of bytes a second. A stall ends when the server is stopped or
   after stallMs, when the server hangs up and reports that it gave up. It serves one connection at a time on its own
    thread and stops when destroyed. */
class LocalHttpServer : private juce::Thread
{
public:
    /** Longer than any request a test lets run to its end. */
    static constexpr int stallMs = 60000;

    LocalHttpServer();
    ~LocalHttpServer() override;

    /** Answer with this status and body; a positive missingBytes announces that many bytes
        more than are sent, as a transfer that breaks off does. */
    void reply (int statusCode, const juce::String& body, int missingBytes = 0);
    /** Answer with exactly this status line (without its line break), then ordinary
        headers and the body. */
    void replyWithStatusLine (const std::string& line, const juce::String& body);
    /** Answer with a success and exactly these bytes as the body, whatever they are. */
    void replyWithBytes (std::string bytes);
    /** Accept requests but never answer them. */
    void stayQuiet();
    /** Answer with a success head that announces a long body, then send the body at
        bytesPerSecond (at least a byte at a time, in a tenth of a second's worth). */
    void trickle (int bytesPerSecond = 1);
    /** Answer requests for path with a redirect to location; others as before. */
    void redirect (const juce::String& path, const juce::String& location);

    /** Waits until a request has arrived; false when none came within timeoutMs. */
    bool waitForRequest (int timeoutMs) { return requestArrived.wait (timeoutMs); }
    /** A stall lasted stallMs and the server hung up. */
    bool hasGivenUp() const { return gaveUp.wait (0); }

    int getPort() const { return port; }
    juce::URL urlFor (const juce::String& path) const;

    int getRequestCount() const { return requestCount.load(); }
    juce::String getLastRequestLine() const;

    /** A port on 127.0.0.1 that nothing listens on. */
    static int findClosedPort();

private:
    void run() override;
    void serve (juce::StreamingSocket& client);
    void sendSlowly (juce::StreamingSocket& client, const std::string& bytes, int bytesPerSecond);
    static juce::String readRequestHead (juce::StreamingSocket& client);
    static void sendAll (juce::StreamingSocket& client, const std::string& bytes);

    juce::StreamingSocket listener;
    int port = 0;
    juce::WaitableEvent stopping {true};
    juce::WaitableEvent requestArrived {true};
    juce::WaitableEvent gaveUp {true};
    std::atomic<int> requestCount {0};

    mutable std::mutex lock;
    int statusCode = 200;
    /** Sent instead of the line statusCode makes, when not empty. */
    std::string statusLine;
    std::string body;
    int bytesMissing = 0;
    bool quiet = false;
    bool trickling = false;
    int trickleBytesPerSecond = 1;
    juce::String redirectedPath;
    juce::String redirectLocation;
    juce::String lastRequestLine;
};
