#!/usr/bin/env python3
"""Requests signed by botocore's SigV4 signer.

Usage:
  botocore_peer.py sign METHOD URL QUERY_JSON BODY        prints the prepared request
  botocore_peer.py send CA METHOD URL QUERY_JSON BODY [tamper]   sends it, prints the reply
Credentials come from the environment: KEY, SECRET, TOKEN. QUERY_JSON is an object of
parameters as botocore takes them; botocore signs a space as "%20" and sends it as "+".
The prepared request prints as "URL <url>" and one "HEADER <name>: <value>" line per header;
a reply as "STATUS <code>" and "BODY <text>".
"""
import http.client
import json
import os
import signal
import ssl
import sys
from urllib.parse import urlsplit

from botocore.auth import SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials

signal.alarm(30)


def prepared(method, url, query, body):
    credentials = Credentials(os.environ["KEY"], os.environ["SECRET"], os.environ["TOKEN"])
    request = AWSRequest(method=method, url=url, params=json.loads(query), data=body.encode())
    SigV4Auth(credentials, "execute-api", "eu-west-1").add_auth(request)
    return request.prepare()


def main():
    if sys.argv[1] == "sign":
        request = prepared(*sys.argv[2:6])
        print("URL", request.url)
        for name, value in request.headers.items():
            print("HEADER %s: %s" % (name, value))
        return
    ca, method, url, query, body = sys.argv[2:7]
    request = prepared(method, url, query, body)
    payload = request.body or b""
    if len(sys.argv) > 7:  # changed after signing
        payload = payload + b" "
    parts = urlsplit(request.url)
    connection = http.client.HTTPSConnection(parts.hostname, parts.port, timeout=10,
                                             context=ssl.create_default_context(cafile=ca))
    target = parts.path + ("?" + parts.query if parts.query else "")
    headers = dict(request.headers.items())
    headers["Content-Length"] = str(len(payload))
    connection.request(method, target, body=payload, headers=headers)
    reply = connection.getresponse()
    print("STATUS", reply.status)
    print("BODY", reply.read().decode(errors="replace"))


main()
