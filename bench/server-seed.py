#!/usr/bin/env python3
"""Seeds a running game server with players through its own calls, then writes the wrk script
of the load test. Used by bench/server-load.sh.

  server-seed.py HOST PORT CODES_FOLDER PLAYERS LUA_OUT
"""
import http.client
import os
import random
import socket
import sys
import urllib.parse
import json

host, port, codes, players, lua_out = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
provinces = ["تهران", "فارس", "اصفهان", "گیلان", "خراسان رضوی", "یزد", "کرمان", "البرز"]
all_provinces = "همه‌ی استان‌ها"
base = "/api/v1/userdata"
quote = lambda text: urllib.parse.quote(text, safe="")
connection = http.client.HTTPConnection(host, port)
connection.connect()
# The headers and the body are two writes: without this each request waits for an acknowledgement.
connection.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


def call(method, path, body=""):
    connection.request(method, path, body=body.encode(), headers={"Content-Type": "application/json"})
    reply = connection.getresponse()
    text = reply.read().decode()
    if reply.status != 200:
        raise SystemExit(f"{method} {path}: {reply.status} {text}")
    return text


random.seed(7)
for i in range(players):
    device = f"bench-{i}"
    record = {"ID": "", "DeviceID": device, "Username": f"player{i:05d}", "PhoneNumber": f"0912{i:07d}",
              "State": provinces[i % len(provinces)], "UserGender": "Female" if i % 2 else "Male",
              "IsActivated": False}
    call("POST", f"{base}/create", json.dumps(record, ensure_ascii=False))
    call("POST", f"{base}/activation/{device}")
    with open(os.path.join(codes, device + ".code")) as f:
        code = f.read().strip()
    call("POST", f"{base}/activation/{device}|{code}")
    for turn in (random.randrange(0, 10), 10):
        call("POST", f"{base}/leaderboard/mine/{turn}|{device}|{random.uniform(-500, 9000):.3f}")
    if (i + 1) % 2000 == 0:
        print(f"  {i + 1} players", flush=True)

filters = [quote(all_provinces)] * 4 + [quote(p) for p in provinces]
with open(lua_out, "w") as out:
    out.write(f"""-- Mixed load: turn rankings with filters, own rows, and score uploads.
local players = {players}
local filters = {{{", ".join('"' + f + '"' for f in filters)}}}
math.randomseed(os.time())
request = function()
  local pick = math.random(100)
  local turn = math.random(0, 10)
  local device = "bench-" .. math.random(0, players - 1)
  local filter = filters[math.random(#filters)]
  if pick <= 60 then
    return wrk.format("GET", "{base}/leaderboard/" .. turn .. "|" .. math.random(0, 2) .. "|" .. filter)
  elseif pick <= 80 then
    return wrk.format("GET", "{base}/leaderboard/mine/" .. turn .. "|" .. device .. "|0|" .. filter)
  else
    local score = string.format("%.3f", math.random() * 9000)
    return wrk.format("POST", "{base}/leaderboard/mine/" .. turn .. "|" .. device .. "|" .. score,
      {{["Content-Type"] = "application/json"}}, "")
  end
end
""")
