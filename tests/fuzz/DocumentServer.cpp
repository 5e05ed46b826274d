/*
 * Serves one fixed HTTP response on a loopback port from its own thread, so tests have a URL they
 * can fetch. The constructor binds a listener to a port the system picks and starts the thread.
 * run polls the listener and accepts one connection at a time. serve drains the request head,
 * copies the body under the mutex and writes the whole response. setBody may be called from
 * another thread while the server runs.
 */
#include "DocumentServer.h"

#include <cerrno>
#include <sys/socket.h>

namespace
{
// This is how long run waits for a connection before it checks threadShouldExit again, which keeps
// stopThread from waiting long.
constexpr int pollMs = 20;
constexpr int requestReadTimeoutMs = 2000;
const juce::String loopback {"127.0.0.1"};

/** The socket does not block, and the client may hang up before it has read everything. */
void sendAll (juce::StreamingSocket& client, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL makes a send to a client that has hung up return an error instead of
        // raising SIGPIPE. Any error other than would-block ends the send quietly.
        const auto n = ::send (client.getRawSocketHandle(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<std::size_t> (n);
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            client.waitUntilReady (false, requestReadTimeoutMs);
        else
            return;
    }
}

void skipRequestHead (juce::StreamingSocket& client)
{
    std::string head;
    char buffer[1024];
    // Reads until the blank line that ends the request head and ignores any request body. It gives
    // up when a wait times out or the peer closes, so a silent client holds the thread for about
    // two seconds per wait.
    while (head.find ("\r\n\r\n") == std::string::npos)
    {
        if (client.waitUntilReady (true, requestReadTimeoutMs) != 1)
            return;
        const int received = client.read (buffer, sizeof (buffer), false);
        if (received <= 0)
            return;
        head.append (buffer, static_cast<std::size_t> (received));
    }
}
} // namespace

DocumentServer::DocumentServer() : juce::Thread ("document server")
{
    // Port 0 lets the system choose a free port. If creating the listener fails, port stays 0.
    if (listener.createListener (0, loopback))
        port = listener.getBoundPort();
    startThread();
}

DocumentServer::~DocumentServer()
{
    // The thread is stopped before the listener is closed, so run is no longer waiting on the
    // socket when it goes away.
    stopThread (5000);
    listener.close();
}

void DocumentServer::setBody (std::string bytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    body = std::move (bytes);
}

juce::URL DocumentServer::getUrl() const
{
    return juce::URL ("http://" + loopback + ":" + juce::String (port) + "/updates.json");
}

void DocumentServer::run()
{
    while (! threadShouldExit())
    {
        // Polling keeps the loop responsive to stopThread without relying on accept() waking up.
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client != nullptr)
            serve (*client);
    }
}

void DocumentServer::serve (juce::StreamingSocket& client)
{
    skipRequestHead (client);
    std::string bytes;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // The body is copied under the lock so that sending happens without holding it, and
        // setBody never waits on a slow client.
        bytes = body;
    }
    // Content-Length comes from the copied bytes. The client socket is closed when run's
    // unique_ptr goes out of scope after this returns.
    sendAll (client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string (bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes);
}
