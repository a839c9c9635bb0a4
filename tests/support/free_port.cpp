/*
 * Binds a loopback socket with the port left at zero, so the system picks one, and closes it
 * before returning.
 */
#include "support/free_port.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fennmoor::testing {

int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "no free port";
    }
    ::close(fd);
    // getsockname() has overwritten the zero with the chosen port, in network byte order.
    return ntohs(address.sin_port);
}

}  // namespace fennmoor::testing
