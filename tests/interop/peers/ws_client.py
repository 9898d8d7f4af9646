#!/usr/bin/env python3
"""python's websockets client against a WSS server, once per deflate offer.

Usage: ws_client.py URL CA OFFER...   where OFFER is none, default or key=value[,key=value]
(server_max_window_bits, client_max_window_bits, server_no_context_takeover).
Prints one line per offer: "OFFER <offer> EXTENSIONS <header or -> PONG <text>", or
"OFFER <offer> FAILED <error>".
"""
import asyncio
import signal
import ssl
import sys

import websockets
from websockets.extensions.permessage_deflate import ClientPerMessageDeflateFactory

signal.alarm(30)


def factory(offer):
    if offer == "default":
        return {"compression": "deflate"}
    if offer == "none":
        return {"compression": None}
    args = {}
    for pair in offer.split(","):
        key, _, value = pair.partition("=")
        args[key] = int(value) if value else True
    return {"extensions": [ClientPerMessageDeflateFactory(**args)], "compression": None}


async def attempt(url, context, offer):
    try:
        async with websockets.connect(url, ssl=context, open_timeout=5, **factory(offer)) as ws:
            await ws.send('{"action":"ping"}')
            pong = await asyncio.wait_for(ws.recv(), 5)
            extensions = ws.response_headers.get("Sec-WebSocket-Extensions") or "-"
            print("OFFER", offer, "EXTENSIONS", extensions, "PONG", pong, flush=True)
    except Exception as error:  # any failure is the finding
        print("OFFER", offer, "FAILED", type(error).__name__, error, flush=True)


async def main():
    url, ca = sys.argv[1:3]
    context = ssl.create_default_context(cafile=ca)
    for offer in sys.argv[3:]:
        await attempt(url, context, offer)


asyncio.run(main())
