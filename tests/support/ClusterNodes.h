#pragma once

// The nodes of the cluster of scripts/test-cluster ($PELMORA_CLUSTER_DIR): each node's client port and
// a connection to a port with the given account.

#include "data/SqlQuery.h"

#include <QFile>
#include <QString>

#include <memory>

namespace ClusterNodes {

inline QString dir()
{
    return qEnvironmentVariable("PELMORA_CLUSTER_DIR");
}

// Node n's client port, 0 when the cluster is not there.
inline int port(int node)
{
    QFile f(QStringLiteral("%1/%2/client.port").arg(dir()).arg(node));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toInt();
}

inline std::unique_ptr<SqlConnection> connectAt(SqlConnectParams p, int port)
{
    p.port = port;
    auto c = std::make_unique<SqlConnection>();
    c->setParams(p);
    c->open();
    return c;
}

} // namespace ClusterNodes
