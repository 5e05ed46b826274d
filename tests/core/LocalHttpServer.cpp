/*
 * Runs a test HTTP server on the loopback address, serving one connection at a time from its own
 * thread. Each request gets the answer the test configured last: a status with a JSON body
 * (optionally announcing more bytes than it sends), a raw status line, a redirect for one path, a
 * connection held silent, or a body trickled at a set rate. The setters and serve share their
 * fields under `lock`. serve copies the fields when a request arrives, so a change applies from
 * the next request on. `stopping` wakes held or trickling responses at destruction, `gaveUp` marks
 * a response that ran for stallMs, and `requestArrived` with `requestCount` mark each request.
 */
#include "LocalHttpServer.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace
{
// Wait for each poll of the listener before the loop checks again for exit.
constexpr int pollMs = 20;
// Slow trickles send one byte per step of 1000/rate ms; fast ones send every 100 ms.
constexpr int slowestTrickleStepMs = 1000;
constexpr int fastTrickleStepMs = 100;
// Limit on each wait for request bytes and for a writable socket.
constexpr int requestReadTimeoutMs = 2000;
const juce::String loopback {"127.0.0.1"};
} // namespace

LocalHttpServer::LocalHttpServer() : juce::Thread ("local http server")
{
    // Port 0 asks the system for any free port, read back here so urlFor can build addresses.
    if (listener.createListener (0, loopback))
        port = listener.getBoundPort();
    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    // Signalling `stopping` wakes a serve held in stopping.wait, so stopThread does not sit out a
    // whole stall.
    signalThreadShouldExit();
    stopping.signal();
    stopThread (5000);
    listener.close();
}

// missingBytes is added to Content-Length but never sent, so the client waits for more. For
// example, a 10-byte body with 5 missing announces 15.
void LocalHttpServer::reply (int status, const juce::String& text, int missingBytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    statusCode = status;
    statusLine.clear();
    body = text.toStdString();
    bytesMissing = missingBytes;
    quiet = false;
    trickling = false;
}

void LocalHttpServer::replyWithStatusLine (const std::string& line, const juce::String& text)
{
    // reply resets every field first, then the raw status line replaces the built one.
    reply (200, text);
    const std::lock_guard<std::mutex> guard (lock);
    statusLine = line;
}

void LocalHttpServer::replyWithBytes (std::string bytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    statusCode = 200;
    statusLine.clear();
    body = std::move (bytes);
    bytesMissing = 0;
    quiet = false;
    trickling = false;
}

// The next request is held open with no answer until stallMs passes or the server stops.
void LocalHttpServer::stayQuiet()
{
    const std::lock_guard<std::mutex> guard (lock);
    quiet = true;
    trickling = false;
}

void LocalHttpServer::trickle (int bytesPerSecond)
{
    const std::lock_guard<std::mutex> guard (lock);
    quiet = false;
    trickling = true;
    trickleBytesPerSecond = bytesPerSecond;
}

// Applies only to a GET of exactly this path and lasts until changed.
void LocalHttpServer::redirect (const juce::String& path, const juce::String& location)
{
    const std::lock_guard<std::mutex> guard (lock);
    redirectedPath = path;
    redirectLocation = location;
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

// Binds a listener to a free port and closes it, so connections to that port are refused. Returns
// 0 if no listener could be made.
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
    std::string firstLine;
    std::string bytes;
    int missing = 0;
    bool holdOpen = false;
    bool slow = false;
    int slowRate = 1;
    juce::String location;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Only the request line is kept, without its CRLF.
        lastRequestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);
        status = statusCode;
        firstLine = statusLine;
        bytes = body;
        missing = bytesMissing;
        holdOpen = quiet;
        slow = trickling;
        slowRate = trickleBytesPerSecond;
        if (redirectedPath.isNotEmpty() && lastRequestLine.startsWith ("GET " + redirectedPath + " "))
            location = redirectLocation;
    }
    ++requestCount;
    requestArrived.signal();

    if (location.isNotEmpty())
    {
        sendAll (client,
                 ("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                     .toStdString());
        return;
    }

    if (holdOpen)
    {
        if (! stopping.wait (stallMs))
            gaveUp.signal();
        return;
    }

    if (slow)
    {
        // The body is twice what the rate can send within stallMs, so the stall limit ends the
        // trickle first. For example, a stallMs of 3000 at 10 bytes per second gives 60 bytes.
        const auto bodyBytes = 2 * (stallMs / 1000) * slowRate;
        sendAll (client, "HTTP/1.1 200 Test\r\nContent-Length: " + std::to_string (bodyBytes) + "\r\n\r\n");
        sendSlowly (client, std::string (static_cast<std::size_t> (bodyBytes), ' '), slowRate);
        return;
    }

    if (firstLine.empty())
        firstLine = "HTTP/1.1 " + std::to_string (status) + " Test";
    const auto response = juce::String (firstLine) + "\r\n" + "Content-Type: application/json; charset=utf-8\r\n" +
                          "Content-Length: " + juce::String (bytes.size() + static_cast<size_t> (missing)) + "\r\n" +
                          "Connection: close\r\n\r\n";
    sendAll (client, response.toStdString() + bytes);
}

void LocalHttpServer::sendSlowly (juce::StreamingSocket& client, const std::string& bytes, int bytesPerSecond)
{
    // Rates of 10 bytes per second and above send every 100 ms with rate/10 bytes a step (50 B/s
    // gives 5 bytes). Lower rates send one byte a step, so 4 B/s gives one byte every 250 ms.
    const bool fast = bytesPerSecond * fastTrickleStepMs >= 1000;
    const int stepMs = fast ? fastTrickleStepMs : slowestTrickleStepMs / juce::jmax (1, bytesPerSecond);
    const auto bytesPerStep = static_cast<std::size_t> (fast ? bytesPerSecond * fastTrickleStepMs / 1000 : 1);
    const auto start = juce::Time::getMillisecondCounter();
    for (std::size_t sent = 0; sent < bytes.size(); sent += bytesPerStep)
    {
        const auto count = std::min (bytesPerStep, bytes.size() - sent);
        // A short or failed send means the client has gone, and the trickle ends.
        if (::send (client.getRawSocketHandle(), bytes.data() + sent, count, MSG_NOSIGNAL) !=
            static_cast<ssize_t> (count))
            return;
        if (stopping.wait (stepMs))
            return;
        // Once stallMs has passed since the first byte, the trickle stops and gaveUp is signalled.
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

// Reads in chunks of up to 1024 bytes until the blank line that ends the head, a 2 s silence, or a
// closed connection. The result may hold bytes past the head, or only part of it.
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
