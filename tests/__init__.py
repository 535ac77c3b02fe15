"""The project's tests. Their scripts run as modules from the checkout's top
(python3 -m tests.windows.test_windows_e2e ...), and import the end-to-end
support (tests.e2e, tests.windows) as a package."""
