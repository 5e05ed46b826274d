#include "LocalHttpServer.h"

#include <cerrno>
#include <sys/socket.h>

namespace
{
constexpr int pollMs = 20;
constexpr int trickleIntervalMs = 1000;
constexpr int requestReadTimeoutMs = 2000;
const juce::String loopback { "127.0.0.1" };
} // namespace

LocalHttpServer::LocalHttpServer() : juce::Thread ("local http server")
{
    if (listener.createListener (0, loopback))
        port = listener.getBoundPort();
    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    signalThreadShouldExit();
    stopping.signal();
    stopThread (5000);
    listener.close();
}

void LocalHttpServer::reply (int status, const juce::String& text, int missingBytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    statusCode = status;
    body = text;
    bytesMissing = missingBytes;
    quiet = false;
    trickling = false;
}

void LocalHttpServer::stayQuiet()
{
    const std::lock_guard<std::mutex> guard (lock);
    quiet = true;
    trickling = false;
}

void LocalHttpServer::trickle()
{
    const std::lock_guard<std::mutex> guard (lock);
    quiet = false;
    trickling = true;
}

juce::URL LocalHttpServer::urlFor (const juce::String& path) const
{
    return juce::URL ("http://" + loopback + ":" + juce::String (port) + path);
}

juce::String LocalHttpServer::getLastRequestLine() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return lastRequestLine;
}

int LocalHttpServer::findClosedPort()
{
    juce::StreamingSocket probe;
    if (! probe.createListener (0, loopback))
        return 0;
    const int freePort = probe.getBoundPort();
    probe.close();
    return freePort;
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        // Polling keeps the loop responsive to stop() without relying on accept() waking up.
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client != nullptr)
            serve (*client);
    }
}

void LocalHttpServer::serve (juce::StreamingSocket& client)
{
    const auto head = readRequestHead (client);
    int status = 0;
    juce::String text;
    int missing = 0;
    bool holdOpen = false;
    bool slow = false;
    {
        const std::lock_guard<std::mutex> guard (lock);
        lastRequestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);
        status = statusCode;
        text = body;
        missing = bytesMissing;
        holdOpen = quiet;
        slow = trickling;
    }
    ++requestCount;
    requestArrived.signal();

    if (holdOpen)
    {
        if (! stopping.wait (stallMs))
            gaveUp.signal();
        return;
    }

    if (slow)
    {
        const auto bodyBytes = 2 * stallMs / trickleIntervalMs;
        sendAll (client, "HTTP/1.1 200 Test\r\nContent-Length: " + std::to_string (bodyBytes) + "\r\n\r\n");
        sendSlowly (client, std::string (static_cast<std::size_t> (bodyBytes), ' '));
        return;
    }

    const auto bytes = text.toStdString();
    const auto response = "HTTP/1.1 " + juce::String (status) + " Test\r\n"
                          + "Content-Type: application/json; charset=utf-8\r\n"
                          + "Content-Length: " + juce::String (bytes.size() + static_cast<size_t> (missing)) + "\r\n"
                          + "Connection: close\r\n\r\n";
    sendAll (client, response.toStdString() + bytes);
}

void LocalHttpServer::sendSlowly (juce::StreamingSocket& client, const std::string& bytes)
{
    const auto start = juce::Time::getMillisecondCounter();
    for (const char byte : bytes)
    {
        if (::send (client.getRawSocketHandle(), &byte, 1, MSG_NOSIGNAL) != 1)
            return;
        if (stopping.wait (trickleIntervalMs))
            return;
        if (juce::Time::getMillisecondCounter() - start >= static_cast<juce::uint32> (stallMs))
        {
            gaveUp.signal();
            return;
        }
    }
}

void LocalHttpServer::sendAll (juce::StreamingSocket& client, const std::string& bytes)
{
    // The socket does not block, and the client may hang up before it has read everything
    // (no SIGPIPE for the test run).
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        const auto n = ::send (client.getRawSocketHandle(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<std::size_t> (n);
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            client.waitUntilReady (false, requestReadTimeoutMs);
        else
            return;
    }
}

juce::String LocalHttpServer::readRequestHead (juce::StreamingSocket& client)
{
    juce::MemoryOutputStream head;
    char buffer[1024];
    while (! head.toString().contains ("\r\n\r\n"))
    {
        if (client.waitUntilReady (true, requestReadTimeoutMs) != 1)
            break;
        const int received = client.read (buffer, sizeof (buffer), false);
        if (received <= 0)
            break;
        head.write (buffer, static_cast<size_t> (received));
    }
    return head.toString();
}
