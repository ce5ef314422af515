#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Binds the socket to a free port on 127.0.0.1 and returns that port.
inline int bindLoopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A port on 127.0.0.1 where nothing listens.
inline int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = bindLoopback(fd);
    close(fd);
    return port;
}
