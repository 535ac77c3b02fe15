"""WebKit and Firefox for the page's tests, beside Chromium (browser.py):
the same face to the tests (driver, js, csp_violations, console, what a
screen reader is given), each browser in folders of its own, deleted
afterwards. Neither driver can run a script in a page before the page's own,
so the program's clock is the real one (the scenarios infer its seed from
the first roll), the page's policy violations are posted by the browser to
the test server (its report-uri), and the console is read from the
browser's own output.

WebKit: Debian's WebKitWebDriver over WebKitGTK's MiniBrowser, shown on an X
server of the tests' own. WebKit is every iPhone browser's engine.

Firefox: Debian packages no geckodriver, so Firefox ESR is driven over
Marionette, its own remote protocol, the one geckodriver translates
WebDriver into: its commands are WebDriver's, one to one
(WebDriver:Navigate, WebDriver:PerformActions, ...), so Selenium drives it
through the small connection below and the tests run unchanged. WebDriver
BiDi would need a WebSocket client and Selenium's BiDi layer, which this
Selenium lacks; Marionette is plain JSON over a socket, and Firefox's own
test harnesses use it. The port is Firefox's choice, read from the profile
(MarionetteActivePort)."""

import json
import os
import re
import socket
import subprocess
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.common.options import ArgOptions
from selenium.webdriver.remote.remote_connection import RemoteConnection
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions

from tests.e2e.waiting import remove_when_unused, wait_until
from tests.e2e.xserver import Xvfb
from tests.web.browser import write_clipboard

WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
FIREFOX = "/usr/bin/firefox-esr"

# What a screen reader is told of the focused element and the box, through
# WebDriver's computed role and label (the engine's accessibility code).
_FOCUSED = "return document.activeElement"
_DIALOG = "return document.querySelector('dialog[open]')"


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _own_folders(home):
    """The browser's folders in its home, temporary files too (Firefox's
    start-up bundles would be left in /tmp)."""
    os.makedirs(f"{home}/tmp", exist_ok=True)
    return {"HOME": home, "XDG_CONFIG_HOME": f"{home}/.config", "XDG_CACHE_HOME": f"{home}/.cache",
            "XDG_DATA_HOME": f"{home}/.local/share", "XDG_STATE_HOME": f"{home}/.local/state",
            "TMPDIR": f"{home}/tmp"}


class _Output:
    """Lines a browser writes, kept from a thread; new() gives those since
    last asked."""

    def __init__(self, stream, keep):
        self.lines, self.seen, self.keep = [], 0, keep
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in iter(stream.readline, b""):
            text = line.decode(errors="replace").rstrip("\n")
            if self.keep(text):
                self.lines.append(text)

    def new(self):
        lines, self.seen = self.lines[self.seen:], len(self.lines)
        return lines


class Engine:
    """What the tests ask of a browser, over a Selenium driver."""
    scale = 1

    def __init__(self, server):
        self.server = server  # started with reports=True
        self.reports_seen = len(server.reports)  # those before this browser are not its own

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def csp_violations(self):
        reports, self.reports_seen = self.server.reports[self.reports_seen:], len(self.server.reports)
        return reports

    def console_errors(self):
        """Every console message since last asked: the page writes none."""
        return self.output.new()

    def focused_name(self):
        focused = self.js(_FOCUSED)
        return focused.accessible_name if focused is not None else None

    def checked(self, element_id):
        element = self.driver.find_element("id", element_id)
        assert element.aria_role == "checkbox", element.aria_role
        return element.get_attribute("aria-checked") == "true"

    def dialog(self):
        """The open box as a reader meets it: (role, name, modal)."""
        box = self.js(_DIALOG)
        return box.aria_role, box.accessible_name, self.js("return arguments[0].matches(':modal')", box)

    def description(self, element_id):
        """The element's description: the text of what aria-describedby names."""
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return (e.getAttribute('aria-describedby') || '').split(' ').filter(Boolean)"
                       ".map((id) => document.getElementById(id).textContent).join(' ');", element_id)

    def put_on_clipboard(self, text, origin):
        write_clipboard(self.driver, text)

    def _sized(self, width, height):
        """The browser's window of that size, and every page and script given a deadline."""
        self.driver.set_window_rect(0, 0, width, height)
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)


def _webkit_console(line):
    """WebKit's console lines: "[URL:LINE:COLUMN: ]CONSOLE [SOURCE ]LEVEL
    text", where the page's own console calls name no source ("CONSOLE ERROR
    text") and the engine's messages do ("CONSOLE SECURITY ERROR text")."""
    return re.search(r"(^|: )CONSOLE ([A-Z-]+ )?(LOG|DEBUG|INFO|WARN|ERROR) ", line) is not None


class WebKit(Engine):
    name = "webkit"

    def __init__(self, server, width=1024, height=768):
        super().__init__(server)
        # What WebKitGTK starts on the session bus (portals, whose document
        # portal mounts a file system in the runtime folder; the
        # accessibility bus) must end with a session of the tests' own.
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") or not os.environ.get("XDG_RUNTIME_DIR"):
            raise RuntimeError("WebKit's suite runs in a D-Bus session and runtime folder of its own: "
                               "tests/web/own-session.sh, as its CTest entry runs it")
        self.home = tempfile.mkdtemp(prefix="ludoria-webkit-")
        self.x = Xvfb(f"{width + 200}x{height + 200}x24")
        try:
            # WebKitWebDriver gives the browser no output of its own: a
            # wrapper sends MiniBrowser's to a pipe of ours, a line at a time
            # (to a pipe, stdio would hold it back in blocks).
            wrapper = os.path.join(self.home, "minibrowser")
            with open(wrapper, "w", encoding="utf-8") as f:
                f.write(f'#!/bin/sh\nexec stdbuf -oL -eL {MINIBROWSER} "$@" >>"$LUDORIA_CONSOLE" 2>&1\n')
            os.chmod(wrapper, 0o755)
            console = os.path.join(self.home, "console")
            os.mkfifo(console)
            env = {**os.environ, **_own_folders(self.home), "DISPLAY": self.x.name, "LUDORIA_CONSOLE": console}
            port = _free_port()
            self.service = subprocess.Popen([WEBKIT_DRIVER, f"--port={port}"], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            reader = os.open(console, os.O_RDWR)  # held open for writing too: no end of file between writers
            self.output = _Output(os.fdopen(reader, "rb"), _webkit_console)
            wait_until(lambda: self._listening(port), "WebKitWebDriver listening")
            options = WebKitOptions()
            options.binary_location = wrapper
            options.add_argument("--automation")
            options.add_argument("--enable-write-console-messages-to-stdout=true")
            self.driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=options)
            self._sized(width, height)
        except Exception:
            self.quit()
            raise

    def console_of_a_visit(self, url, asked, files):
        """The console of one visit to url, in a MiniBrowser of its own (its
        own profile, on this browser's X server) outside WebDriver, whose
        browser writes no console: from its start until asked() (the paths
        the server has been asked for since) holds every one of files,
        that is until the page has run and its worker has cached it all;
        then the browser is closed and its output read to the end. The
        engine writes a page's messages as it makes them, so what the page's
        load said is written before its worker asks for anything."""
        home = tempfile.mkdtemp(prefix="ludoria-webkit-visit-")
        try:
            env = {**os.environ, **_own_folders(home), "DISPLAY": self.x.name}
            browser = subprocess.Popen(["stdbuf", "-oL", "-eL", MINIBROWSER,
                                        "--enable-write-console-messages-to-stdout=true", url],
                                       env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            try:
                wanted = {"/" + name.removeprefix("./") for name in files}
                wait_until(lambda: wanted <= set(asked()), "the page and its worker's files asked for",
                           timeout=60)
            finally:
                browser.terminate()
                output, _ = browser.communicate(timeout=30)
            return [line for line in output.decode(errors="replace").splitlines() if _webkit_console(line)]
        finally:
            remove_when_unused(home, "the visit's MiniBrowser")

    def put_on_clipboard(self, text, origin):
        """WebKit lets no script write the clipboard: the X server's own
        clipboard, held by xclip until the next text or the end."""
        self._stop_clipboard()
        env = {**os.environ, "DISPLAY": self.x.name}
        self.clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], env=env,
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        self.clipboard.stdin.write(text.encode())
        self.clipboard.stdin.close()
        wait_until(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env, capture_output=True,
                                          timeout=10).stdout == text.encode(), "the text on the X clipboard")

    def _stop_clipboard(self):
        if getattr(self, "clipboard", None):
            self.clipboard.terminate()
            self.clipboard.wait(10)
            self.clipboard = None

    def console_errors(self):
        """What the page wrote to the console or threw since its load, as
        the page's driver records it (engine's own messages: see
        console_of_a_visit)."""
        return self.js("return (window.__pageErrors || []).splice(0)")

    @staticmethod
    def _listening(port):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return False

    def quit(self):
        try:
            self._stop_clipboard()
            if getattr(self, "driver", None):
                self.driver.quit()
        finally:
            if getattr(self, "service", None):
                self.service.terminate()
                self.service.wait(30)
            self.x.stop()
            remove_when_unused(self.home, "MiniBrowser's processes")


# Selenium's commands, by the HTTP route its RemoteConnection gives each, as
# Marionette's: the table geckodriver keeps, for what these tests use.
_MARIONETTE = {
    ("POST", "/session"): "WebDriver:NewSession",
    ("DELETE", "/session/$sessionId"): "WebDriver:DeleteSession",
    ("POST", "/session/$sessionId/url"): "WebDriver:Navigate",
    ("GET", "/session/$sessionId/url"): "WebDriver:GetCurrentURL",
    ("POST", "/session/$sessionId/refresh"): "WebDriver:Refresh",
    ("GET", "/session/$sessionId/title"): "WebDriver:GetTitle",
    ("POST", "/session/$sessionId/timeouts"): "WebDriver:SetTimeouts",
    ("POST", "/session/$sessionId/element"): "WebDriver:FindElement",
    ("POST", "/session/$sessionId/elements"): "WebDriver:FindElements",
    ("POST", "/session/$sessionId/element/$id/element"): "WebDriver:FindElement",
    ("POST", "/session/$sessionId/element/$id/elements"): "WebDriver:FindElements",
    ("GET", "/session/$sessionId/element/active"): "WebDriver:GetActiveElement",
    ("GET", "/session/$sessionId/element/$id/text"): "WebDriver:GetElementText",
    ("GET", "/session/$sessionId/element/$id/name"): "WebDriver:GetElementTagName",
    ("GET", "/session/$sessionId/element/$id/attribute/$name"): "WebDriver:GetElementAttribute",
    ("GET", "/session/$sessionId/element/$id/property/$name"): "WebDriver:GetElementProperty",
    ("GET", "/session/$sessionId/element/$id/computedrole"): "WebDriver:GetComputedRole",
    ("GET", "/session/$sessionId/element/$id/computedlabel"): "WebDriver:GetComputedLabel",
    ("GET", "/session/$sessionId/element/$id/rect"): "WebDriver:GetElementRect",
    ("POST", "/session/$sessionId/element/$id/click"): "WebDriver:ElementClick",
    ("POST", "/session/$sessionId/element/$id/value"): "WebDriver:ElementSendKeys",
    ("POST", "/session/$sessionId/execute/sync"): "WebDriver:ExecuteScript",
    ("POST", "/session/$sessionId/execute/async"): "WebDriver:ExecuteAsyncScript",
    ("POST", "/session/$sessionId/actions"): "WebDriver:PerformActions",
    ("DELETE", "/session/$sessionId/actions"): "WebDriver:ReleaseActions",
    ("GET", "/session/$sessionId/screenshot"): "WebDriver:TakeScreenshot",
    ("GET", "/session/$sessionId/window/rect"): "WebDriver:GetWindowRect",
    ("POST", "/session/$sessionId/window/rect"): "WebDriver:SetWindowRect",
}


class MarionetteConnection(RemoteConnection):
    """Selenium's command executor, over one Marionette connection: each
    message is LENGTH:JSON; a command [0, id, name, parameters] is answered
    by [1, id, error, result]."""

    def __init__(self, port):
        super().__init__(f"http://127.0.0.1:{port}", keep_alive=False)
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.stream = self.socket.makefile("rb")
        self.next_id = 0
        hello = self._receive()
        assert hello.get("applicationType") == "gecko", hello

    def _receive(self):
        length = b""
        while (byte := self.stream.read(1)) != b":":
            if not byte:
                raise ConnectionError("Marionette closed the connection")
            length += byte
        return json.loads(self.stream.read(int(length)))

    def execute(self, command, params):
        method, route = self._commands[command]
        name = _MARIONETTE.get((method, route))
        if name is None:
            raise NotImplementedError(f"no Marionette command for {command} ({method} {route})")
        parameters = {key: value for key, value in (params or {}).items() if key != "sessionId"}
        if route.endswith("/element/$id/element") or route.endswith("/element/$id/elements"):
            parameters["element"] = parameters.pop("id")
        error, result = self.command(name, parameters)
        if error:
            return {"status": 500, "value": json.dumps({"value": error})}
        if name == "WebDriver:NewSession" or not (isinstance(result, dict) and set(result) == {"value"}):
            result = {"value": result}
        return {"status": 0, **result}

    def command(self, name, parameters):
        """Marionette's own command: (error, result)."""
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            kind, answered, error, result = self._receive()
            if kind == 1 and answered == self.next_id:
                return error, result

    def close(self):
        self.stream.close()
        self.socket.close()


# A profile of the test's own: no first-run pages, no updates, no reports,
# no request to anywhere but the page; content's console messages on the
# browser's output, nothing of its own.
_PREFERENCES = {
    "marionette.port": 0,
    "devtools.console.stdout.content": True,
    "devtools.console.stdout.chrome": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "dom.events.testing.asyncClipboard": True,
    "intl.accept_languages": "en-US",
}


class Firefox(Engine):
    name = "firefox"

    def __init__(self, server, width=1024, height=768):
        super().__init__(server)
        self.home = tempfile.mkdtemp(prefix="ludoria-firefox-")
        profile = os.path.join(self.home, "profile")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in _PREFERENCES.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        env = {**os.environ, **_own_folders(self.home), "MOZ_CRASHREPORTER_DISABLE": "1",
               "MOZ_HEADLESS_WIDTH": str(width), "MOZ_HEADLESS_HEIGHT": str(height)}
        env.pop("DISPLAY", None)
        # System access: Marionette's chrome context, for the console below.
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--marionette", "-remote-allow-system-access", "--no-remote", "--profile", profile, "about:blank"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            # Content's console messages: "console.error: ...", "console.warn: ...",
            # and errors the page did not catch.
            # The page's console calls, on Firefox's output ("console.error:
            # ..."). Firefox's own experiments loader, which no preference
            # stops (it goes by the enterprise policy "FirefoxLabs"), logs
            # its failure to reach the network the same way: not the page's.
            self.output = _Output(self.process.stdout, lambda line: line.startswith("console.")
                                  and not line.startswith("console.error: RSLoader:"))
            port_file = os.path.join(profile, "MarionetteActivePort")
            port = int(wait_until(lambda: os.path.exists(port_file) and open(port_file).read().strip(),
                                  "Firefox's Marionette port in its profile"))
            self.connection = MarionetteConnection(port)
            self.driver = webdriver.Remote(command_executor=self.connection, options=ArgOptions())
            self._listen_to_the_console()
            self._sized(width, height)
        except Exception:
            self.quit()
            raise

    # What the engine itself says of the page (a policy it cannot parse or
    # that refuses something, an error the page did not catch) reaches the
    # console service of Firefox's parent process; a listener there, from
    # Marionette's chrome context, keeps what comes from the server's pages.
    _LISTEN = """
const window = Services.wm.getMostRecentWindow('navigator:browser');
const origin = arguments[0];
window.ludoriaConsole = [];
Services.console.registerListener({observe(message) {
  if (message instanceof Ci.nsIScriptError && message.sourceName.startsWith(origin))
    window.ludoriaConsole.push(message.category + ': ' + message.errorMessage);
}});
"""
    _HEARD = "return Services.wm.getMostRecentWindow('navigator:browser').ludoriaConsole.splice(0);"

    def _in_chrome(self, script, *arguments):
        for context, run in (("chrome", True), ("content", False)):
            error, result = self.connection.command("Marionette:SetContext", {"value": context})
            assert not error, error
            if run:
                error, result = self.connection.command("WebDriver:ExecuteScript",
                                                        {"script": script, "args": list(arguments)})
                assert not error, error
                value = result.get("value")
        return value

    def _listen_to_the_console(self):
        self._in_chrome(self._LISTEN, "http://127.0.0.1:")  # the tests' servers

    def console_errors(self):
        return self._in_chrome(self._HEARD) + self.output.new()

    def quit(self):
        try:
            if getattr(self, "driver", None):
                self.driver.quit()
        except Exception:
            pass
        finally:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(30)
            remove_when_unused(self.home, "Firefox's processes")


ENGINES = {"webkit": WebKit, "firefox": Firefox}
