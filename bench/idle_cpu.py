# Idle cost of the real program: the share of one core it uses over 5 s
# while nothing sounds, after a question has been asked and played.
# usage: idle_cpu.py PROGRAM (display and sound server already set up)
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import desktop  # noqa: E402

LILAC = (0xF7, 0xE1, 0xFF)


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def playing_streams():
    """The sound server's playback streams (the program's output while open)."""
    return subprocess.run(["pactl", "list", "short", "sink-inputs"], capture_output=True,
                          text=True, check=True).stdout.strip()


def main():
    process = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        screen = desktop.Screen()
        _, x, y, _, _ = screen.main_window()

        def give_up_place_is_lilac():
            return tuple(screen.pixels(x + 247, y + 336, 1, 1)[0][0]) == LILAC

        # Before its first paint the window may show anything there.
        desktop.wait_until(give_up_place_is_lilac, 10, "the window to be painted")
        desktop.click(x + 324, y + 336)
        # The give-up button appears, painted over the lilac, once the scale has played.
        desktop.wait_until(lambda: not give_up_place_is_lilac(), 30, "the question to open")
        # The sound goes on a little after the window's scale: the server's
        # buffer, and on an idle null sink a late start of about a second
        # (the sink sleeps its old period out before it takes a new stream).
        # Idle means the program has closed its output.
        desktop.wait_until(lambda: not playing_streams(), 15, "the output to close")
        time.sleep(0.5)
        before = cpu_seconds(process.pid)
        time.sleep(5)
        print("%.2f" % ((cpu_seconds(process.pid) - before) / 5 * 100))
    finally:
        process.kill()
        process.wait()


if __name__ == "__main__":
    main()
