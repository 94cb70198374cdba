// Shown when the page is opened outside the desktop app.
export function StandaloneNotice() {
  return (
    <main class="standalone-notice">
      <h1>KivoraChat</h1>
      <p>Esta página necesita la aplicación de escritorio KivoraChat.</p>
      <p lang="en">This page needs the KivoraChat desktop app.</p>
    </main>
  );
}
