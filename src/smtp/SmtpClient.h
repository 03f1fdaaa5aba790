#pragma once

// The program's own SMTP layer. The connection kinds are stored in the system properties as
// their numbers, so their values never change.
class SmtpClient
{
public:
    enum ConnectionType { TcpConnection = 0, SslConnection = 1, TlsConnection = 2 };
};
