#!/usr/bin/env python3
"""scripts/bench-table on small runs made here: which times it takes, the
ratios it prints in which column, and the lane path it reads off the log."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "bench-table")


def case(name, ms, unit="ms"):
    scale = {"ms": 1.0, "us": 1e3, "ns": 1e6}[unit]
    return {"name": name + "/real_time", "run_name": name + "/real_time",
            "run_type": "iteration", "real_time": ms * scale, "time_unit": unit}


def log_row(stage, size, image):
    return f"{stage:<30} {size:5d} {image:<6} | {'1':>8} {'1':>8}\n"


class BenchTable(unittest.TestCase):
    def run_table(self, benchmarks, *args, log=None, magick=None, status=0):
        with tempfile.TemporaryDirectory() as work:
            peers = os.path.join(work, "peers.json")
            with open(peers, "w", encoding="utf-8") as f:
                json.dump({"context": {"date": "2027-01-02T10:00:00+00:00", "num_cpus": 16},
                           "benchmarks": benchmarks}, f)
            extra = ["--cpu", "Test CPU"]
            if log is not None:
                extra += ["--log", os.path.join(work, "log.txt")]
                with open(extra[-1], "w", encoding="utf-8") as f:
                    f.write(log)
            if magick is not None:
                extra += ["--magick", os.path.join(work, "magick.tsv")]
                with open(extra[-1], "w", encoding="utf-8") as f:
                    f.write("".join(f"{k}\t{v}\n" for k, v in magick.items()))
            done = subprocess.run([sys.executable, SCRIPT, peers, *extra, *args],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, status, done.stderr)
        return done.stdout if status == 0 else done.stderr

    def table_lines(self, page):
        return [line for line in page.splitlines() if line.startswith("|")]

    # 16 threads, with 8 between; memcpy repeated three times (median 0.5 ms)
    # beside an aggregate line that must not count; a 4096² run that the
    # table must leave out.
    def full_run(self):
        runs = [case("memcpy/-/2048/noise/1", t) for t in (0.3, 0.9, 0.5)]
        runs.append({"name": "memcpy/-/2048/noise/1/real_time_median", "run_type": "aggregate",
                     "real_time": 99.0, "time_unit": "ms"})
        runs += [case("memcpy/-/2048/render/1", 0.5),
                 case("ours/colour rgb/2048/noise/1", 0.55, "us"),
                 case("opencv/colour rgb/2048/noise/1", 5.5),
                 case("ours/colour rgb/2048/noise/8", 0.11),
                 case("ours/colour rgb/2048/noise/16", 0.15),
                 case("ours/colour rgb/2048/render/1", 0.6),
                 case("ours/colour rgb/2048/render/16", 0.2),
                 case("ours/refresh x/2048/noise/1", 10.0),
                 case("ours/refresh x/2048/noise/8", 2.0),
                 case("ours/refresh x/2048/noise/16", 1.0),
                 case("ours/refresh x/2048/render/1", 5.0),
                 case("ours/refresh x/2048/render/16", 0.5),
                 case("memcpy/-/4096/noise/1", 2.0),
                 case("ours/colour rgb/4096/noise/1", 100.0)]
        return runs

    def test_ratios_of_each_column_at_2048(self):
        log = ("\nRatios (16 cores; wall-clock medians of this run; lanes: avx2)\n"
               + log_row("refresh x", 2048, "noise") + log_row("refresh x", 2048, "render"))
        page = self.run_table(self.full_run(), log=log, magick={"colour rgb": 55.0})
        self.assertEqual(self.table_lines(page), [
            "| stage | noise: 1 thread / memcpy | 1 thread / OpenCV | 16 threads / memcpy"
            " | speed-up on 8 threads | on 16 | ImageMagick / us, 1 thread"
            " | render-like: 1 thread / memcpy | speed-up on 16 |",
            "|---|---|---|---|---|---|---|---|---|",
            "| colour rgb | 1.1 | 0.10 | 0.3 | 5.0 | 3.7 | 100 | 1.2 | 3.0 |",
            "| refresh x | 20.0 | – | 2.0 | 5.0 | 10.0 | – | 10.0 | 10.0 |",
        ])
        text = " ".join(page.split())
        self.assertIn("16 cores (Test CPU, AVX2 path), at 2048²", text)
        self.assertIn("(0.50 ms in this run)", text)

    def test_lane_path_of_the_log(self):
        for log, text in [("(16 cores; lanes: avx512vbmi)\n", "AVX-512 path with byte permutes"),
                          ("(16 cores; lanes: sse2)\n", "SSE2 path"),
                          (None, "lane path not recorded")]:
            with self.subTest(text=text):
                page = " ".join(self.run_table(self.full_run(), log=log).split())
                self.assertIn(f"(Test CPU, {text})", page)

    def test_columns_follow_the_threads_and_images_of_the_run(self):
        # Four cores: no 8-thread column. Small images: no ImageMagick column,
        # whose times are of the 2048² noise.
        runs = [case("memcpy/-/64/noise/1", 0.01), case("memcpy/-/64/render/1", 0.01),
                case("ours/gray/64/noise/1", 0.02), case("ours/gray/64/noise/4", 0.01),
                case("ours/gray/64/render/1", 0.04), case("ours/gray/64/render/4", 0.02)]
        page = self.run_table(runs, magick={"gray": 1.0})
        self.assertEqual(self.table_lines(page), [
            "| stage | noise: 1 thread / memcpy | 1 thread / OpenCV | 4 threads / memcpy"
            " | speed-up on 4 threads | render-like: 1 thread / memcpy | speed-up on 4 |",
            "|---|---|---|---|---|---|---|",
            "| gray | 2.0 | – | 1.0 | 2.0 | 4.0 | 2.0 |",
        ])
        self.assertNotIn("ImageMagick", page)

    def test_refuses_a_run_it_cannot_tabulate(self):
        for runs, args, message in [
                ([case("BM_other/1", 1.0) | {"name": "BM_other"}], [], "no bench_peers cases"),
                (self.full_run(), ["--size", "512"], "no cases at 512²")]:
            with self.subTest(message=message):
                self.assertIn(message, self.run_table(runs, *args, status=1))


if __name__ == "__main__":
    unittest.main()
