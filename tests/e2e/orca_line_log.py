# Starts Orca with its debug log written line by line, so that a test reads
# each utterance as Orca makes it (Orca itself leaves the log to Python's
# block buffering, which holds lines back while little else happens).
# usage: orca_line_log.py LOG
import builtins
import runpy
import sys

log = sys.argv[1]
block_buffered_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        kwargs["buffering"] = 1
    return block_buffered_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["orca", "--replace", "--debug-file", log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
