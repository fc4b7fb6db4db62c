#!/usr/bin/env python3
"""Merges Google Benchmark JSON files into one: the first file's context, every file's benchmarks."""
import json
import sys

out, parts = sys.argv[1], sys.argv[2:]
merged = {"context": {}, "benchmarks": []}
for path in parts:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if not merged["context"]:
        merged["context"] = data.get("context", {})
    executable = data.get("context", {}).get("executable", path)
    for bench in data.get("benchmarks", []):
        bench["executable"] = executable
        merged["benchmarks"].append(bench)
with open(out, "w", encoding="utf-8") as f:
    json.dump(merged, f, indent=2)
