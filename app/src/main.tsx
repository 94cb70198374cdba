import { render } from 'preact';

function Root() {
  return <p>KivoraChat</p>;
}

render(<Root />, document.getElementById('app')!);
