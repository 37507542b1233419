#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the local test service's certificates once; the results are committed in certs/.
#   ca.pem            test root that the network tests trust (QUILLBY_EXTRA_CA_CERTS)
#   server.pem/.key   127.0.0.1 / localhost, signed by the test root
#   untrusted.pem/.key  127.0.0.1 / localhost, signed by a root nobody trusts
# EC P-256 keys: hundreds of concurrent handshakes stay cheap. Valid for 20 years.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/certs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
days=7300

make_root() { # name subject
  openssl req -x509 -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout "$work/$1.key" -out "$work/$1.pem" -days "$days" -subj "$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

make_leaf() { # root name
  openssl req -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout "$out/$2.key" -out "$work/$2.csr" -subj "/CN=127.0.0.1" 2>/dev/null
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:localhost" > "$work/$2.ext"
  openssl x509 -req -in "$work/$2.csr" -CA "$work/$1.pem" -CAkey "$work/$1.key" \
    -CAcreateserial -out "$out/$2.pem" -days "$days" -extfile "$work/$2.ext" 2>/dev/null
}

make_root ca "/CN=quillby test root"
make_root other "/CN=quillby untrusted root"
make_leaf ca server
make_leaf other untrusted
cp "$work/ca.pem" "$out/ca.pem"
echo "certificates written to $out"
