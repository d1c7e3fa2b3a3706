"""The harness's reader of the window: a window that shows no text screen (covered,
unpainted or all one bright colour) must not read as an empty screen."""

import unittest

from harness import HEIGHT, OFF_SCREEN, ROWS, WIDTH, Screen


def window_of(rgb):
    return Screen(bytes.fromhex(rgb) * (WIDTH * HEIGHT))


class ScreenReaderTest(unittest.TestCase):
    def test_uniform_windows(self):
        # (colour of every pixel, what each row reads as, what the summary says)
        cases = [
            ("000000", "", "all 640x400 pixels are #000000"),  # a cleared screen
            ("AAAAAA", "", "all 640x400 pixels are #AAAAAA"),  # blanks on grey
            ("FFFFFF", OFF_SCREEN * 80, "all 640x400 pixels are #FFFFFF"),  # no background
            ("123456", OFF_SCREEN * 80, "all 640x400 pixels are #123456"),  # not in the palette
        ]
        for rgb, row, summary in cases:
            with self.subTest(rgb=rgb):
                screen = window_of(rgb)
                self.assertEqual(screen.rows(), [row] * ROWS)
                self.assertIn(summary, str(screen))


if __name__ == "__main__":
    unittest.main()
